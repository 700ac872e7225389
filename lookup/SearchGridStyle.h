#pragma once

class QTableView;

namespace r209 {

// How the grids of the two search dialogs look and behave. They differ on
// purpose, and only here:
//
//                         single selection        multiple selection
//   model                 the result set          a filter over it (GridFilterModel)
//   titles                bold, sort on click     centred, header menu sorts and filters
//   sort indicator        none                    the header's own
//   row indicator         narrow, shown           hidden
//   ROWID columns         hidden                  shown like any field
//   check box column      none                    column 0 (SEL) in multiple selection
//   cell colours          the style's             selected row dark blue, inactive rows red
namespace SearchGridStyle {

void singleSelection(QTableView *grid);
void multipleSelection(QTableView *grid);

} // namespace SearchGridStyle

} // namespace r209
