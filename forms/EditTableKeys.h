// The keys a form gives its edit tables before their targets see them:
// Tab moves to the next cell, Return and Down one row down, Up one row up,
// each only while the focus is in that table's cell editor; Delete clears
// the selection of a table whose editor is the key's target or that has the
// focus. Controls are told apart by identity: ids repeat across kinds.
#pragma once

#include <vector>

class Control;
class CxObject;

// True when an edit table took the key.
bool RouteEditTableKey(const std::vector<CxObject*>& editTables, int virtualKey, const Control* focus);
