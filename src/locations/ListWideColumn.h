#pragma once

class QTableView;

namespace qv {

// Keeps a one-column table's column as wide as its list, as a stretched last section does, but
// sets the width while the list itself is resized, unheard by the table: told of the header's
// stretch, the table paints the whole list once more, after it has already painted at its new
// size.
void keepColumnListWide(QTableView* table);

} // namespace qv
