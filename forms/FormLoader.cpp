/*
 * Builds form objects from a form's words through one rule table, kRules, which every step here
 * consults. Register and RegisterExtension accept a code only when it has a rule whose extension
 * flag matches. Create needs both a rule and a maker, and BuildFormObjects uses the same rule to
 * choose the object's typed list and whether that list is sorted. LoadFormFile reads the words,
 * and LoadFormWords then decodes the header and builds the objects, each step only after the one
 * before succeeded.
 */
#include "forms/FormLoader.h"

#include <algorithm>

namespace {

using K = FormListKind;
using T = FormObjectType;

// Code 3 has no row, so FindFormTypeRule returns null for it and its records are skipped. Shapes
// carry K::Count only as a filler; their hasList is false, so it never indexes the typed lists.
constexpr FormTypeRule kRules[] = {
    {T::Button, true, K::Buttons, true, false},
    {T::Bitmap, true, K::Bitmaps, false, false},
    {T::TextBox, true, K::TextBoxes, true, false},
    {T::EditBox, true, K::EditBoxes, true, false},
    {T::StatBox, true, K::StatBoxes, true, false},
    {T::Plot, true, K::Plots, true, false},
    {T::Rectangle, false, K::Count, false, false},
    {T::Ellipse, false, K::Count, false, false},
    {T::Polygon, false, K::Count, false, false},
    {T::Pinax, true, K::Pinaxes, true, false},
    {T::DrawBox, true, K::DrawBoxes, true, false},
    {T::EditTable, true, K::EditTables, true, false},
    {T::ListBox, true, K::ListBoxes, true, false},
    {T::OglBox, true, K::OglBoxes, true, false},
    {T::Gauge, true, K::Gauges, true, true},
};

}  // namespace

const FormTypeRule* FindFormTypeRule(int typeCode)
{
    for (const auto& rule : kRules)
        if (TypeCode(rule.type) == typeCode)
            return &rule;
    return nullptr;
}

bool FormObjectFactory::Register(FormObjectType type, Maker maker)
{
    int code = TypeCode(type);
    const FormTypeRule* rule = FindFormTypeRule(code);
    if (rule == nullptr || rule->extension)
        return false;
    // Rule codes run from 1 to 16, so the index fits the 17 slots of makers_. Registering a code
    // again replaces its earlier maker.
    makers_[code] = maker;
    return true;
}

bool FormObjectFactory::RegisterExtension(FormObjectType type, Maker maker)
{
    int code = TypeCode(type);
    const FormTypeRule* rule = FindFormTypeRule(code);
    if (rule == nullptr || !rule->extension)
        return false;
    makers_[code] = maker;
    return true;
}

void FormObjectFactory::Unregister(FormObjectType type)
{
    const int code = TypeCode(type);
    // Unlike Create, there is no rule lookup here, so the bounds check is what keeps an
    // out-of-range code from indexing the array.
    if (code >= 0 && code < static_cast<int>(makers_.size()))
        makers_[code] = nullptr;
}

std::unique_ptr<CxObject> FormObjectFactory::Create(int typeCode) const
{
    // The rule lookup runs first because it limits typeCode to 1..16 before makers_ is indexed. A
    // damaged record with code 500 or -2 therefore yields null rather than an out-of-range read.
    if (FindFormTypeRule(typeCode) == nullptr || makers_[typeCode] == nullptr)
        return nullptr;
    return makers_[typeCode]();
}

const FormObjectFactory& FormObjectFactory::Application()
{
    // A function-local static is initialised once, even with concurrent first calls, and the
    // lambda lets the factory be filled and still be const.
    static const FormObjectFactory factory = [] {
        FormObjectFactory f;
        RegisterFormObjectClasses(f);
        return f;
    }();
    return factory;
}

void FormObjectLists::Clear()
{
    for (auto& list : typed)
        list.clear();
    all.clear();
}

bool CompareObjectIndex(const CxObject* left, const CxObject* right)
{
    return left->index < right->index;
}

bool BuildFormObjects(const std::vector<FormWord>& words, int headerLength, const FormObjectFactory& factory,
                      FormObjectLists& lists)
{
    // Clearing comes before the header check, so a negative header length also returns with empty
    // lists.
    lists.Clear();
    const std::size_t count = words.size();
    bool complete = true;
    if (headerLength < 0)
        return false;
    std::size_t i = static_cast<std::size_t>(headerLength);
    while (i < count) {
        const int length = words[i];
        // A length word of 0, 1 or 2 marks the end of the records and leaves complete true.
        if (length < 3)
            break;
        // For example, with i = 10 and length 7, next is 17. With only 15 words, the record is cut
        // off and the build fails. This check is what guarantees the record readers that words [0,
        // length) exist.
        const std::size_t next = i + static_cast<std::size_t>(length);
        if (next > count) {
            complete = false;
            break;
        }
        const int type = words[i + 1];
        if (std::unique_ptr<CxObject> object = factory.Create(type)) {
            // Load's result is ignored. A rejected record stays in the lists with loaded 0, so its
            // Draw stops at CanDraw.
            object->Load(&words[i]);
            // This cannot be null, because Create returns an object only for codes that have a
            // rule.
            const FormTypeRule* rule = FindFormTypeRule(type);
            if (rule->hasList)
                lists[rule->list].push_back(object.get());
            lists.all.push_back(std::move(object));
        }
        i = next;
    }
    // The stable sort keeps file order among objects with equal indexes. The bitmaps stay in file
    // order because their rule is unsorted.
    for (const auto& rule : kRules)
        if (rule.hasList && rule.sorted)
            std::stable_sort(lists[rule.list].begin(), lists[rule.list].end(), CompareObjectIndex);
    return complete;
}

FormLoadResult LoadFormWords(LoadedForm& form, const FormObjectFactory& factory)
{
    if (!ReadFormHeader(form.words, form.header))
        return FormLoadResult::Damaged;
    if (!BuildFormObjects(form.words, form.header.headerLength, factory, form.objects))
        return FormLoadResult::Damaged;
    return FormLoadResult::Loaded;
}

FormLoadResult LoadFormFile(const std::string& path, LoadedForm& form, const FormObjectFactory& factory)
{
    if (!ReadFormFile(path, form.words))
        return FormLoadResult::CannotOpen;
    return LoadFormWords(form, factory);
}
