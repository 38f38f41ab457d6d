/*
 * Hands window events to form objects by asking each object, with dynamic_cast, whether it plays a
 * role (edit table, edit box, scroll, button, list box) and acting through that role. Objects
 * without the role are passed over. Controls are matched by identity: TableOfEditor finds the
 * table whose cell editor is the given control.
 */
#include "forms/FormRouting.h"

#include "forms/CxDialogRoles.h"
#include "forms/FormObject.h"
#include "platform/PlatformWindow.h"

namespace {

EditTableRole* TableOfEditor(const std::vector<CxObject*>& tables, const Control* focus)
{
    // Without a focused control no table can own it, so the scan is skipped.
    if (focus == nullptr)
        return nullptr;
    for (CxObject* o : tables)
        if (auto* t = dynamic_cast<EditTableRole*>(o); t && t->IsCellEditor(focus))
            return t;
    return nullptr;
}

template <class Role, class Call>
void EachRole(const std::vector<CxObject*>& objects, Call&& call)
{
    for (CxObject* o : objects)
        if (auto* r = dynamic_cast<Role*>(o))
            call(*r);
}

} // namespace

bool RouteEditTableKey(const std::vector<CxObject*>& tables, int vk, const Control* focus)
{
    EditTableRole* editor = TableOfEditor(tables, focus);
    // Tab, Return, Down and Up are taken only while a cell editor has the focus. Otherwise the
    // result is false and the focused control handles the key itself.
    switch (vk) {
    case VK_TAB:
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
        // A table whose DeleteSelection returns false does not end the search; the next matching
        // table is tried.
        for (CxObject* o : tables) {
            auto* t = dynamic_cast<EditTableRole*>(o);
            if (t && ((focus && t->IsCellEditor(focus)) || t->HasFocus()) && t->DeleteSelection())
                return true;
        }
        return false;
    default: return false;
    }
}

void RouteEditChange(const FormObjectLists& objects, const Control& source, CxDialog* form, void* context)
{
    // A table's cell editor shares its id with the edit box of the same
    // index, whose callback must not hear it.
    if (EditTableRole* table = TableOfEditor(objects[FormListKind::EditTables], &source)) {
        // Returning here keeps the edit box that shares the editor's id from running its callback.
        table->CommitEdit();
        return;
    }
    for (CxObject* o : objects[FormListKind::EditBoxes]) {
        auto* e = dynamic_cast<EditBoxRole*>(o);
        if (!e || !e->OwnsControl(&source))
            continue;
        // The first edit box that owns the control ends the search. Its text is collected only
        // when a callback and a context both exist.
        if (e->ChangeCallback() && context) {
            e->CollectText();
            e->ChangeCallback()(form, context);
        }
        return;
    }
}

void RouteHScroll(const FormObjectLists& objects, int code, int position, const Control* bar)
{
    EachRole<ScrollRole>(objects[FormListKind::Pinaxes], [&](ScrollRole& s) { s.OnHScroll(code, position, bar); });
}

void RouteVScroll(const FormObjectLists& objects, int code, int position, const Control* bar)
{
    // Read-only tables see each vertical action before the edit tables do.
    for (FormListKind kind : {FormListKind::Pinaxes, FormListKind::EditTables})
        EachRole<ScrollRole>(objects[kind], [&](ScrollRole& s) { s.OnVScroll(code, position, bar); });
}

void CollectFormValues(const FormObjectLists& objects, bool listBoxes)
{
    // Edit tables commit their pending cell last, after buttons, edit boxes and, when requested,
    // list boxes.
    EachRole<ButtonRole>(objects[FormListKind::Buttons], [](ButtonRole& b) { b.CollectCheckState(); });
    EachRole<EditBoxRole>(objects[FormListKind::EditBoxes], [](EditBoxRole& e) { e.CollectText(); });
    if (listBoxes)
        EachRole<ListBoxRole>(objects[FormListKind::ListBoxes], [](ListBoxRole& l) { l.CollectSelection(); });
    EachRole<EditTableRole>(objects[FormListKind::EditTables], [](EditTableRole& t) { t.CommitEdit(); });
}
