#pragma once

class QTableView;

namespace qv {

// Keeps a one-column table's column as wide as its list, as a stretched last section does, but
// sets the width while the list itself is resized. The header's stretch comes after the list has
// painted at its new size and has the table paint all of it a second time.
void keepColumnListWide(QTableView* table);

} // namespace qv
