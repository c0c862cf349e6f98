#pragma once
// The atomic table "Molecular Construction Atomic Table": a periodic table of clickable cells.
// As an element picker it answers the question waiting in the I/O BOX with the clicked symbol (and
// puts it into the builder panel while the builder is open); under the Tools menu's command
// "PerT" it shows the element's data from the atom data table.
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <map>

namespace qb {

// One cell of the table: its symbol, the top of its row and its column (twips grid of 480 from
// 120), and its colour class.
struct TableCell {
    const char* sym;
    int top;
    int column;
    int rgb;  // red + 256 green + 65536 blue
};
// The 69 cells in the order of their rows.
const std::vector<TableCell>& AtomicTableCells();

class QbForm11 : public QWidget {
    Q_OBJECT
public:
    explicit QbForm11(QWidget* owner = nullptr);
    ~QbForm11() override;

    // The cell of a symbol as the table spells it, or null.
    QLabel* Cell(const QString& sym) const;
    // The cell's click: its caption handed to AtomicTableData.
    void CellClick(const QString& sym);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::map<QString, QLabel*> cells_;
};

// The table while it is loaded, else null.
QbForm11* Form11();
// Loaded and shown without modality (nothing when it is shown already).
void ShowAtomicTable();
// Shown modal; returns once the user has closed it.
void ShowAtomicTableModal();
void UnloadAtomicTable();

// The table's one piece of work for a clicked symbol (which it may normalise or empty).
void AtomicTableData(QString& symbol);

} // namespace qb
