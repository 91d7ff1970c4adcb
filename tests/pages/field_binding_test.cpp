// The field helper: range check, the model as judge, restore, focus back.
#include <QVBoxLayout>

#include "page_test.h"
#include "pages/config_page.h"
#include "pages/field_binding.h"

namespace vr6200::pages {
namespace {

// How an edit ends: with the Return key, or with the focus moving to the sibling field.
enum class Ending { Return, FocusSibling };

// One input: the typed text, how the edit ends, the model value and text afterwards, the expected
// box text, and whether the focus ends on the field.
struct FieldCase {
    const char* name;
    const char* typed;
    Ending ending;
    int model_after;
    const char* shown;
    const char* message;  // nullptr: none
    bool focus_on_field;  // where the focus ends
};

// Binds `field` to the int `model`, which starts at 7. The sibling field gives the focus somewhere
// to go.
class FieldBindingTest : public test::PageTest, public ::testing::WithParamInterface<FieldCase> {
  protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        field = new QLineEdit(&window);
        sibling = new QLineEdit(&window);
        layout->addWidget(field);
        layout->addWidget(sibling);
        FieldRule rule;
        rule.read = [this] { return QString::number(model); };
        // write counts its calls, ignores surrounding spaces and refuses 13 by itself. The cases
        // below show the 1 to 80 range is judged before write is reached: a write of 300 would
        // have changed `model`.
        rule.write = [this](const QString& text) {
            ++writes;
            const int value = text.trimmed().toInt();
            if (value == 13) {
                return false;  // the model's own rule
            }
            model = value;
            return true;
        };
        rule.refusal = QStringLiteral("Refused by the model.");
        rule.min = 1;
        rule.max = 80;
        // The pattern lets at most three digits or spaces in, so "4x2" arrives as "42", while
        // "300" still fits and reaches the range check.
        rule.allowed = QStringLiteral("[0-9 ]{0,3}");
        binding = new FieldBinding(field, std::move(rule));
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // The field needs the focus before the test can type into it.
        field->setFocus();
        ASSERT_TRUE(test::ProcessUntil([this] { return field->hasFocus(); }));
    }

    QWidget window;
    QLineEdit* field = nullptr;
    QLineEdit* sibling = nullptr;
    FieldBinding* binding = nullptr;
    int model = 7;
    int writes = 0;
};

// For " 5" the field shows "5", the text read back from the model rather than what was typed.
// After every case, even a refusal, the field is left unmodified.
TEST_P(FieldBindingTest, AppliesOnLeavingOrEnterAndRestoresOnRefusal) {
    const FieldCase& c = GetParam();
    EXPECT_EQ(field->text(), "7");
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, QString::fromLatin1(c.typed));
    if (c.ending == Ending::Return) {
        QTest::keyClick(field, Qt::Key_Return);
    } else {
        sibling->setFocus();
    }
    test::Settle();
    EXPECT_EQ(model, c.model_after);
    EXPECT_EQ(field->text(), c.shown);
    EXPECT_FALSE(field->isModified());
    if (c.message) {
        EXPECT_EQ(boxes.Texts(), std::vector<QString>{QString::fromLatin1(c.message)});
        EXPECT_EQ(field->selectedText(), field->text());
    } else {
        EXPECT_TRUE(boxes.Texts().empty());
    }
    // A refusal brings the focus back to the field even when the edit ended by moving to the
    // sibling.
    EXPECT_EQ(field->hasFocus(), c.focus_on_field);
    EXPECT_EQ(sibling->hasFocus(), !c.focus_on_field);
}

// Each case is named after its `name` member, for readable test names.
INSTANTIATE_TEST_SUITE_P(
    Fields, FieldBindingTest,
    ::testing::Values(
        FieldCase{"AcceptedOnEnter", "42", Ending::Return, 42, "42", nullptr, true},
        FieldCase{"AcceptedOnLeaving", "42", Ending::FocusSibling, 42, "42", nullptr, false},
        FieldCase{"ShownAsTheModelHoldsIt", " 5", Ending::Return, 5, "5", nullptr, true},
        FieldCase{"AboveTheRange", "300", Ending::Return, 7, "7", "Enter number. (1-80)", true},
        FieldCase{"AboveTheRangeOnLeaving", "300", Ending::FocusSibling, 7, "7",
                  "Enter number. (1-80)", true},
        FieldCase{"BelowTheRange", "0", Ending::FocusSibling, 7, "7", "Enter number. (1-80)", true},
        FieldCase{"Empty", "", Ending::Return, 7, "7", "Enter number. (1-80)", true},
        FieldCase{"LettersAreFilteredOut", "4x2", Ending::Return, 42, "42", nullptr, true},
        FieldCase{"RefusedByTheModel", "13", Ending::FocusSibling, 7, "7", "Refused by the model.",
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

// Pressing Return and leaving the field with its text unchanged never calls write.
TEST_F(FieldBindingTest, UnchangedTextIsNotAppliedAndUnfinishedTextSurvivesAReload) {
    QTest::keyClick(field, Qt::Key_Return);
    sibling->setFocus();
    test::Settle();
    EXPECT_EQ(writes, 0);

    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, "3");
    model = 9;
    // A plain Reload keeps the text the user is typing, while Reload(true) replaces it with the
    // model's value.
    binding->Reload();  // the model changed elsewhere while the user types
    EXPECT_EQ(field->text(), "3");
    binding->Reload(true);
    EXPECT_EQ(field->text(), "9");
}

// The page's CommitPending applies the focused field's text: a tab switch
// or Save asks it first.
class CommitPage : public ConfigPage {
  public:
    using ConfigPage::ConfigPage;
    // Counts the Rebuild calls the page receives. This test does not read it.
    int rebuilds = 0;

  protected:
    void Rebuild() override { ++rebuilds; }
};

// The edit starts as "1" and the key is appended, so the first commit applies "12".
TEST_F(FieldBindingTest, PageCommitsTheFocusedFieldOnRequest) {
    CommitPage page;
    auto* edit = new QLineEdit(&page);
    int value = 1;
    FieldRule rule;
    rule.read = [&] { return QString::number(value); };
    rule.write = [&](const QString& text) {
        value = text.toInt();
        return value != 13;
    };
    rule.refusal = QStringLiteral("No.");
    new FieldBinding(edit, std::move(rule));
    page.show();
    QApplication::setActiveWindow(&page);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    edit->setFocus();
    ASSERT_TRUE(test::ProcessUntil([&] { return edit->hasFocus(); }));
    QTest::keyClicks(edit, "2");
    EXPECT_TRUE(page.CommitPending());
    EXPECT_EQ(value, 12);
    // The write stores 13 and then refuses it, so CommitPending reports false. The box appears
    // only once events are processed.
    edit->setText("13");
    edit->setModified(true);
    EXPECT_FALSE(page.CommitPending());
    test::Settle();
    EXPECT_EQ(boxes.Texts(), std::vector<QString>{"No."});
}

}  // namespace
}  // namespace vr6200::pages
