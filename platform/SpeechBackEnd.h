// The speech back end: the platform's speech synthesiser, seen as a simple
// synchronous engine. The speech object of the application (CSpeech) drives
// it from one speech thread of its own, so the back end never sees two
// threads at once except for Cancel, which any thread may call.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct SpeechVoice {
    std::string name;
    std::string language;    // first language code of the voice, e.g. "en-us"
    std::string identifier;  // what SetVoice takes
};

class SpeechBackEnd {
public:
    virtual ~SpeechBackEnd() = default;
    // Prepares the synthesiser; false when there is none.
    virtual bool Open() = 0;
    // Every installed voice, in the synthesiser's own order.
    virtual std::vector<SpeechVoice> Voices() = 0;
    virtual bool SetVoice(const std::string& identifier) = 0;
    // Rate on the classic scale -10 .. 10 (0 = normal).
    virtual bool SetRate(int rate) = 0;
    // Volume 0 .. 100.
    virtual bool SetVolume(int volume) = 0;
    // Speaks the text (UTF-8) and returns when it has been spoken or
    // cut short by Cancel. True when it was synthesised.
    virtual bool SpeakNow(const std::string& text) = 0;
    // Any thread: cuts the message being spoken short; one that arrives just
    // before SpeakNow starts cuts that message. Each SpeakNow clears it when
    // it returns.
    virtual void Cancel() = 0;
};

// The libespeak-ng back end. With no sound device it synthesises without
// playing anything, so speech stays silent and harmless.
std::unique_ptr<SpeechBackEnd> CreateEspeakBackEnd();

// The language of the user's locale as a lower-case code ("de", "en", ...),
// from LC_ALL, LC_MESSAGES or LANG; "en" when none names a language.
std::string UserLanguageCode();
