// libFuzzer entry for the form loader: the input is the bytes of a form
// file. Built as a fuzzer with -DQUOR_FUZZ=ON (clang); in the normal build
// the same entry is compiled into the replay test, which runs it over the
// saved inputs in tests/fuzz/corpus.
//
// Every type code the application has no class for yet gets a probe class
// whose Load reads the record as a script of fields taken from the record
// itself (plain and optional words, 32-bit values, floats, strings), so the
// readers see every kind of field at every position.
#include "forms/FormFile.h"
#include "forms/FormLoader.h"

#include <cstddef>
#include <cstdint>

namespace {

class ProbeObject : public CxObject {
public:
    bool Load(const FormWord* record) override
    {
        FormRecordReader reader(record);
        if (LoadRecordHead(reader, static_cast<FormObjectType>(record[1]), -1) < 0)
            return false;
        std::string text;
        while (reader.HasMore()) {
            switch (reader.ReadUnsignedWord() % 5) {
            case 0: sum += reader.ReadWord(); break;
            case 1: sum += ReadRecordInt(reader); break;
            case 2: sum += static_cast<std::int64_t>(ReadRecordFloat(reader) != 0.0); break;
            case 3: ReadRecordString(text, reader); sum += static_cast<std::int64_t>(text.size()); break;
            case 4: reader.Skip(reader.ReadWord()); break;
            }
        }
        return FinishLoad(reader);
    }
    std::int64_t sum = 0;
};

FormObjectFactory FuzzFactory()
{
    FormObjectFactory factory = FormObjectFactory::Application();
    for (int code = 1; code <= 16; ++code)
        if (FindFormTypeRule(code) && !factory.Create(code))
            factory.Register(static_cast<FormObjectType>(code), MakeFormObject<ProbeObject>);
    return factory;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const FormObjectFactory factory = FuzzFactory();
    LoadedForm form;
    form.words = FormWordsFromBytes(data, size);
    if (LoadFormWords(form, factory) == FormLoadResult::Loaded) {
        // What a form window does next: walk the typed lists by position.
        for (int k = 0; k < kFormListCount; ++k)
            for (CxObject* object : form.objects.typed[k])
                object->CreateControl();
        TmsCaption(form.header);
    }
    return 0;
}
