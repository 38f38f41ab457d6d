/*
 * Hands a form's navigation and Delete keys to its edit tables before the focused control sees
 * them. A table claims a key when the focused control is its own cell editor, compared by
 * identity.
 */
#include "forms/EditTableKeys.h"

#include "forms/CxDialogRoles.h"
#include "forms/FormObject.h"
#include "platform/PlatformWindow.h"

namespace {

EditTableRole* TableOfEditor(const std::vector<CxObject*>& tables, const Control* focus)
{
    if (focus == nullptr)
        return nullptr;
    for (CxObject* o : tables)
        if (auto* t = dynamic_cast<EditTableRole*>(o); t && t->IsCellEditor(focus))
            return t;
    return nullptr;
}

} // namespace

bool RouteEditTableKey(const std::vector<CxObject*>& tables, int vk, const Control* focus)
{
    EditTableRole* editor = TableOfEditor(tables, focus);
    switch (vk) {
    case VK_TAB:
        // The key is consumed whenever a table owns the focused editor, whatever the move returns.
        if (editor)
            editor->MoveNext();
        return editor != nullptr;
    case VK_RETURN:
    case VK_DOWN:
        if (editor)
            editor->MoveDown();
        return editor != nullptr;
    case VK_UP:
        if (editor)
            editor->MoveUp();
        return editor != nullptr;
    case VK_DELETE:
        for (CxObject* o : tables) {
            auto* t = dynamic_cast<EditTableRole*>(o);
            // Tables are tried in list order, and one whose DeleteSelection returns false lets the
            // next one try.
            if (t && ((focus && t->IsCellEditor(focus)) || t->HasFocus()) && t->DeleteSelection())
                return true;
        }
        return false;
    default: return false;
    }
}
