// Turning a form file into form objects. The loader walks the records after
// the header, creates one object per record by its type code, lets the
// object read its record and files it in the all-objects list (file order,
// which is also the drawing order) and in the typed list of its kind. Typed
// lists are sorted by object index, except the bitmaps, so that everything
// driving a form can address an object by its position in its list.
//
// Object classes reach the loader through a factory: each class registers a
// maker for its type code (see RegisterFormObjectClasses). A code with no
// maker yet, code 3, the gauge code 16 and every unknown code are skipped.
// The gauge is created only by a factory that registers it as an extension
// (the instrument panel's).
#pragma once

#include "forms/FormFile.h"
#include "forms/FormObject.h"
#include "forms/FormObjectType.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

enum class FormListKind {
    Buttons,
    Bitmaps,
    TextBoxes,
    EditBoxes,
    StatBoxes,   // indicator boxes
    Plots,
    Pinaxes,     // read-only tables
    DrawBoxes,
    EditTables,
    ListBoxes,
    OglBoxes,    // OpenGL views
    Gauges,      // filled only by the instrument panel's factory
    Count,
};
constexpr int kFormListCount = static_cast<int>(FormListKind::Count);

// What the loader does with one type code.
struct FormTypeRule {
    FormObjectType type;
    bool hasList;       // false: only the all-objects list (shapes)
    FormListKind list;
    bool sorted;        // typed list sorted by object index
    bool extension;     // created only by factories that add it (the gauge)
};
// The rule for a type code; nullptr for codes whose records are skipped.
const FormTypeRule* FindFormTypeRule(int typeCode);

class FormObjectFactory {
public:
    using Maker = std::unique_ptr<CxObject> (*)();
    // Registers the class of a type code; false (and nothing registered) for
    // codes the loader never creates.
    bool Register(FormObjectType type, Maker maker);
    // Registers a class for a code that no application loader creates (the
    // gauge); false for every other code.
    bool RegisterExtension(FormObjectType type, Maker maker);
    // Takes a type's class out again: its records are then skipped.
    void Unregister(FormObjectType type);
    // A new object for the code; null when none is registered or the code is
    // skipped.
    std::unique_ptr<CxObject> Create(int typeCode) const;

    // The application's classes, registered on first use.
    static const FormObjectFactory& Application();

private:
    std::array<Maker, 17> makers_{};
};

template <class T>
std::unique_ptr<CxObject> MakeFormObject()
{
    return std::make_unique<T>();
}

// Registers every form object class of the application (forms/FormLoaderClasses.cpp).
void RegisterFormObjectClasses(FormObjectFactory& factory);

// The objects of one form. `all` owns them; the typed lists refer to them.
struct FormObjectLists {
    std::vector<std::unique_ptr<CxObject>> all;
    std::array<std::vector<CxObject*>, kFormListCount> typed;

    std::vector<CxObject*>& operator[](FormListKind kind) { return typed[static_cast<int>(kind)]; }
    const std::vector<CxObject*>& operator[](FormListKind kind) const { return typed[static_cast<int>(kind)]; }
    // Object `position` of a typed list as its class, or null when the list
    // is shorter. T must be the class registered for that list's code.
    template <class T>
    T* Get(FormListKind kind, std::size_t position) const
    {
        const auto& list = (*this)[kind];
        return position < list.size() ? static_cast<T*>(list[position]) : nullptr;
    }
    void Clear();
};

// Orders typed lists: the left object's index is below the right one's.
bool CompareObjectIndex(const CxObject* left, const CxObject* right);

// Builds the objects of the records that start at word `headerLength`. A
// record length below 3 ends the list (success). A record that runs past the
// end of the words makes the result false; objects of the records before it
// stay in the lists. Objects whose Load rejects their record stay in the
// lists unloaded. Any earlier objects in `lists` are deleted first.
bool BuildFormObjects(const std::vector<FormWord>& words, int headerLength, const FormObjectFactory& factory,
                      FormObjectLists& lists);

// One loaded form: its words, header and objects.
struct LoadedForm {
    std::vector<FormWord> words;
    FormHeader header;
    FormObjectLists objects;
};

enum class FormLoadResult {
    Loaded,
    CannotOpen,  // show FormFileOpenError(path)
    Damaged,     // header or a record is invalid; no message
};

// Reads the file, decodes the header and builds the objects, each step only
// when the one before succeeded.
FormLoadResult LoadFormFile(const std::string& path, LoadedForm& form,
                            const FormObjectFactory& factory = FormObjectFactory::Application());
// The same for words already in memory (form.words).
FormLoadResult LoadFormWords(LoadedForm& form, const FormObjectFactory& factory = FormObjectFactory::Application());
