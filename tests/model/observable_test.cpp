/*
 * Checks the handles that keep an Observer registered with an Observable: ScopedObservation
 * follows one subject and ScopedObservations a set of them. Subject turns Touch into SetChanged
 * followed by NotifyObservers. Recorder writes each notice as a string that names the subject by
 * its index in known, so a whole sequence is checked with one vector comparison. The tests move
 * handles with Watch, Reset and ReplaceWith, destroy subjects, observers and handles in different
 * orders, and read CountObservers to see that no registration is left behind.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/observable.h"

namespace vr6200::testing {
namespace {

struct Subject : Observable {
    // The hint defaults to null, which Recorder logs as "-".
    void Touch(Hint hint = nullptr) {
        SetChanged();
        NotifyObservers(hint);
    }
};

// Records what it is told, as "update:<subject index>:<hint>" and "gone:<subject index>".
struct Recorder : Observer {
    std::vector<const Observable*> known;
    std::vector<std::string> log;
    // Linear search of known; a source that is not listed becomes "?", so a notice from an
    // unexpected subject fails the log comparison.
    std::string Name(const Observable* s) const {
        for (size_t i = 0; i < known.size(); ++i) {
            if (known[i] == s) {
                return std::to_string(i);
            }
        }
        return "?";
    }
    void Update(Observable* source, Hint hint) override {
        // Hints are read as C strings here, so kHintStaNo shows up in the log as "sta_no".
        log.push_back("update:" + Name(source) + ":" +
                      (hint ? static_cast<const char*>(hint) : "-"));
    }
    void OnObservableGone(Observable* source) override { log.push_back("gone:" + Name(source)); }
};

TEST(ScopedObservationTest, FollowsTheSubjectThroughWatchReplacementAndDeath) {
    auto a = std::make_unique<Subject>();
    auto b = std::make_unique<Subject>();
    Recorder r;
    r.known = {a.get(), b.get()};
    {
        ScopedObservation h(&r, a.get());
        a->Touch(kHintStaNo);
        // Watch retargets the handle, so the touch of a below reaches no one and a counts no
        // observers.
        h.Watch(b.get());
        a->Touch();  // no longer watched
        EXPECT_EQ(a->CountObservers(), 0);
        b->Touch();
        h.Reset();
        b->Touch();
        EXPECT_EQ(h.subject(), nullptr);
    }
    EXPECT_EQ(r.log, (std::vector<std::string>{"update:0:sta_no", "update:1:-"}));
    EXPECT_EQ(b->CountObservers(), 0);

    // Replacement: the handle moves, the observer is told from the successor.
    r.log.clear();
    ScopedObservation h(&r, a.get());
    // ReplaceWith moves the handle to b and tells the observer from b with the hint "replaced",
    // which logs as "update:1:replaced".
    a->ReplaceWith(b.get());
    EXPECT_EQ(h.subject(), b.get());
    EXPECT_EQ(a->CountObservers(), 0);
    a->Touch();
    b->Touch(kHintExName);
    // Death: told once, the handle empties, and its destructor later is harmless.
    b.reset();
    EXPECT_EQ(h.subject(), nullptr);
    EXPECT_EQ(r.log, (std::vector<std::string>{"update:1:replaced", "update:1:ex_name", "gone:1"}));
}

TEST(ScopedObservationTest, HandleThatOutlivesItsObserverDoesNotDangle) {
    // An observer destroyed while its subject lives must leave no entry behind (ASan checks).
    Subject s;
    {
        Recorder r;
        // h is declared after r, so it is destroyed first and unregisters before r itself goes.
        ScopedObservation h(&r, &s);
        EXPECT_EQ(s.CountObservers(), 1);
    }
    EXPECT_EQ(s.CountObservers(), 0);
    s.Touch();
}

TEST(ScopedObservationTest, ObserverDestroyedDuringDeliveryIsNotTold) {
    // The first observer deletes the second while being told; the second must not be called.
    struct Killer : Observer {
        std::unique_ptr<Recorder> victim;
        std::unique_ptr<ScopedObservation> victimHandle;
        void Update(Observable*, Hint) override {
            // The handle is reset before the Recorder is freed, so the subject is never left
            // holding a pointer to a deleted observer.
            victimHandle.reset();
            victim.reset();
        }
        void OnObservableGone(Observable* s) override { Update(s, nullptr); }
    };
    // With false, the notice arrives through Touch; with true, it arrives through the subject's
    // destruction, which reaches OnObservableGone.
    for (bool destroy : {false, true}) {
        auto s = std::make_unique<Subject>();
        Killer k;
        ScopedObservation kh(&k, s.get());
        k.victim = std::make_unique<Recorder>();
        k.victimHandle = std::make_unique<ScopedObservation>(k.victim.get(), s.get());
        if (destroy) {
            s.reset();
        } else {
            s->Touch();
        }
        EXPECT_EQ(k.victim, nullptr);
    }
}

TEST(ScopedObservationsTest, ManySubjectsAddRemoveReplaceAndDie) {
    auto a = std::make_unique<Subject>();
    auto b = std::make_unique<Subject>();
    auto c = std::make_unique<Subject>();
    Recorder r;
    r.known = {a.get(), b.get(), c.get()};
    {
        ScopedObservations all(&r);
        all.Add(a.get());
        // Adding the same subject twice, or adding null, leaves one registration; GetSubjects
        // later shows neither a second copy nor null.
        all.Add(a.get());  // no duplicate
        all.Add(b.get());
        all.Add(nullptr);
        EXPECT_EQ(a->CountObservers(), 1);
        EXPECT_TRUE(all.Contains(a.get()));
        EXPECT_FALSE(all.Contains(c.get()));
        a->Touch();
        b->ReplaceWith(c.get());
        EXPECT_TRUE(all.Contains(c.get()));
        EXPECT_FALSE(all.Contains(b.get()));
        // Destroying a drops it from the set and logs "gone:0"; c is then the only subject left,
        // since b was replaced.
        a.reset();
        EXPECT_EQ(all.GetSubjects(), (std::vector<Observable*>{c.get()}));
        all.Remove(c.get());
        EXPECT_EQ(c->CountObservers(), 0);
        all.Add(c.get());
    }
    EXPECT_EQ(c->CountObservers(), 0);  // the destructor unregistered
    EXPECT_EQ(r.log, (std::vector<std::string>{"update:0:-", "update:2:replaced", "gone:0"}));
}

TEST(ScopedObservationsTest, TwoHandlesOfOneObserverOnOneSubject) {
    // The observer stays registered until its last handle goes.
    Subject s;
    Recorder r;
    ScopedObservation one(&r, &s);
    {
        ScopedObservations many(&r);
        many.Add(&s);
        EXPECT_EQ(s.CountObservers(), 1);
    }
    EXPECT_EQ(s.CountObservers(), 1);
    one.Reset();
    EXPECT_EQ(s.CountObservers(), 0);
}

}  // namespace
}  // namespace vr6200::testing
