// The unit-against-unit check matrix of the two communication pages: which
// pairs of units may talk to each other ("Network Communication
// Registration", both directions at once, lower triangle) and which unit
// receives whose multicast ("Multicast Registration", one direction, every
// cell off the diagonal).
#pragma once

#include <QCoreApplication>
#include <QObject>
#include <vector>

#include "model/observable.h"

namespace vr6200 {
class Exchange;
class System;
}  // namespace vr6200

namespace vr6200::app {
class GridWidget;
}

namespace vr6200::pages {

using app::GridWidget;

enum class CommKind {
    kConnectable,       // lower triangle; a tick connects both units
    kReceiveMulticast,  // row unit receives the column unit's multicast
};

// Fills a grid with two header rows and two header columns (number and name
// of each unit) and one check box per pair of units, follows the units'
// names and replacements, and writes the user's ticks to the units. Holds no
// object per cell: the grid keeps the check states, this class the units in
// slot order.
class CommMatrix : public QObject, public Observer {
    // Its texts under its own name (it has no meta-object of its own).
    Q_DECLARE_TR_FUNCTIONS(vr6200::pages::CommMatrix)

  public:
    static constexpr int kHeaderRows = 2;
    static constexpr int kHeaderCols = 2;

    CommMatrix(GridWidget& grid, CommKind kind, QObject* parent = nullptr);
    ~CommMatrix() override;

    // Builds the matrix from the units' flags in one pass over the cells and
    // observes the units. A null system shows only the header cells.
    void Build(System* system);
    // Forgets every unit (their system is about to clear them); the cells
    // stay until the next Build.
    void Drop();

    CommKind Kind() const { return kind_; }
    int UnitCount() const { return static_cast<int>(units_.size()); }
    // The unit of grid row or column `index` (its slot + 1), or null.
    Exchange* UnitAt(int index) const;
    // Grid row (and column) of the unit, or -1.
    int IndexOf(const Observable* unit) const;
    // Whether the cell of row unit `row` and column unit `col` may be ticked.
    bool IsMeaningful(int row, int col) const;

    // Observer: names and replacements of the units.
    void Update(Observable* source, Hint hint) override;
    void OnObservableGone(Observable* source) override;

  private:
    void OnCellChanged(int row, int col);
    void WriteNames(int index);

    GridWidget& grid_;
    CommKind kind_;
    std::vector<Exchange*> units_;  // slot order: units_[0] is slot 1
    ScopedObservations observations_{this};
    bool refreshing_ = false;
};

}  // namespace vr6200::pages
