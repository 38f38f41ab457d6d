#include "platform/SpeechBackEnd.h"

#include <espeak-ng/speak_lib.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>

namespace {

// espeak-ng has one global synthesiser; its callback reaches the back end
// through this flag.
std::atomic<int> cancelRequested{0};

int SynthCallback(short*, int, espeak_EVENT*)
{
    // Returning 1 ends the synthesis of the current message.
    return cancelRequested.load() != 0 ? 1 : 0;
}

bool Exists(const std::string& path)
{
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0;
}

// A sound server or a sound card the playback could reach. Without one,
// playback would only print errors, so the back end synthesises silently.
bool HasAudioDevice()
{
    if (const char* server = std::getenv("PULSE_SERVER"); server && *server)
        return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        if (Exists(std::string(runtime) + "/pulse/native") || Exists(std::string(runtime) + "/pipewire-0"))
            return true;
    return Exists("/dev/snd/controlC0");
}

// The first language of a voice: the languages field is a list of a
// priority byte and a zero-terminated name, ended by an empty name.
std::string FirstLanguage(const char* languages)
{
    if (!languages || !languages[0])
        return {};
    return std::string(languages + 1);
}

// Maps the classic rate scale -10 .. 10 onto words per minute.
int WordsPerMinute(int rate)
{
    rate = std::clamp(rate, -10, 10);
    if (rate >= 0)
        return espeakRATE_NORMAL + rate * (espeakRATE_MAXIMUM - espeakRATE_NORMAL) / 10;
    return espeakRATE_NORMAL + rate * (espeakRATE_NORMAL - espeakRATE_MINIMUM) / 10;
}

class EspeakBackEnd : public SpeechBackEnd {
public:
    ~EspeakBackEnd() override
    {
        if (opened)
            espeak_Terminate();
    }

    bool Open() override
    {
        if (opened)
            return true;
        const espeak_AUDIO_OUTPUT output = HasAudioDevice() ? AUDIO_OUTPUT_SYNCH_PLAYBACK : AUDIO_OUTPUT_SYNCHRONOUS;
        if (espeak_Initialize(output, 200, nullptr, 0) < 0)
            return false;
        espeak_SetSynthCallback(SynthCallback);
        opened = true;
        return true;
    }

    std::vector<SpeechVoice> Voices() override
    {
        std::vector<SpeechVoice> voices;
        if (!opened)
            return voices;
        const espeak_VOICE** list = espeak_ListVoices(nullptr);
        for (; list && *list; ++list) {
            const espeak_VOICE* v = *list;
            voices.push_back({v->name ? v->name : "", FirstLanguage(v->languages), v->identifier ? v->identifier : ""});
        }
        return voices;
    }

    bool SetVoice(const std::string& identifier) override
    {
        return opened && espeak_SetVoiceByName(identifier.c_str()) == EE_OK;
    }

    bool SetRate(int rate) override
    {
        return opened && espeak_SetParameter(espeakRATE, WordsPerMinute(rate), 0) == EE_OK;
    }

    bool SetVolume(int volume) override
    {
        return opened && espeak_SetParameter(espeakVOLUME, std::clamp(volume, 0, 100), 0) == EE_OK;
    }

    bool SpeakNow(const std::string& text) override
    {
        if (!opened)
            return false;
        const espeak_ERROR e =
            espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
        if (e == EE_OK)
            espeak_Synchronize();
        cancelRequested = 0;
        return e == EE_OK;
    }

    void Cancel() override { cancelRequested = 1; }

private:
    bool opened = false;
};

} // namespace

std::unique_ptr<SpeechBackEnd> CreateEspeakBackEnd()
{
    return std::make_unique<EspeakBackEnd>();
}

std::string UserLanguageCode()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value)
            continue;
        std::string code;
        for (const char* p = value; *p && std::isalpha(static_cast<unsigned char>(*p)); ++p)
            code += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
        // "C" and "POSIX" name no language.
        if (code.size() >= 2 && code != "posix")
            return code;
        return "en";
    }
    return "en";
}
