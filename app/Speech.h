// The speech object: short status texts are spoken on a speech thread of its
// own, one after the other from a queue, so that no caller waits for speech.
// A purge drops the queued texts and cuts the one being spoken short. The
// voice is chosen by its position among the installed voices of the user's
// language (English when the language has none).
//
// Exactly one object exists, theSpeech; StartSpeech prepares it and speaks
// the greeting. Both threads of a run may call Speak.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/SpeechBackEnd.h"
#include "values/Output.h"

// Positions in `voices` of the voices that speak `language` (its code, or the
// code followed by '-' and a dialect); English voices when none does.
std::vector<int> VoicesForLanguage(const std::vector<SpeechVoice>& voices, const std::string& language);

// A back end that speaks nothing and keeps what it was asked, for tests.
// With holdEach set, every SpeakNow waits until Release or Cancel.
class RecordingSpeechBackEnd : public SpeechBackEnd {
public:
    struct Log {
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<std::string> spoken;   // texts whose speaking began
        std::vector<std::string> cut;      // texts cut short by Cancel
        std::vector<SpeechVoice> voices{{"English", "en", "en"}, {"American", "en-us", "en-us"}};
        std::string voice;                 // identifier last selected
        bool holdEach = false;
        int releases = 0;
        bool cancelled = false;
    };
    explicit RecordingSpeechBackEnd(std::shared_ptr<Log> log) : log(std::move(log)) {}
    bool Open() override { return true; }
    std::vector<SpeechVoice> Voices() override;
    bool SetVoice(const std::string& identifier) override;
    bool SetRate(int) override { return true; }
    bool SetVolume(int) override { return true; }
    bool SpeakNow(const std::string& text) override;
    void Cancel() override;
    // Lets one held SpeakNow finish.
    static void Release(Log& log);

private:
    std::shared_ptr<Log> log;
};

class CSpeech : public SpeechSink {
public:
    using BackEndFactory = std::function<std::unique_ptr<SpeechBackEnd>()>;

    CSpeech();
    ~CSpeech() override;
    CSpeech(const CSpeech&) = delete;
    CSpeech& operator=(const CSpeech&) = delete;

    // Creates the back end, sets rate and voice and speaks the stored text;
    // false when speech is off or no back end could be opened.
    bool CreateVoice();
    // Queues the text; with purge, queued and current speech go first.
    bool Speak(const std::string& text, bool purge) override;
    // Like Speak, but returns when the text has been spoken.
    bool SpeakSync(const std::string& text, bool purge);
    bool SetRate(int newRate);
    // Chooses the voice at this position among the voices of the user's
    // language; false (and nothing changed) when there is none there.
    bool SelectVoice(int index);
    bool SetVolume(int volume);
    int GetVoiceCount();
    void Disable();

    // Where the back end comes from (the espeak-ng back end unless replaced);
    // set before CreateVoice. The language defaults to the user's.
    void SetBackEndFactory(BackEndFactory factory);
    void SetLanguage(const std::string& code) { language = code; }
    // Waits until the queue is empty and nothing is being spoken.
    void WaitUntilIdle();
    // Ends the speech thread and the back end; speech is off afterwards until
    // the next CreateVoice.
    void Shutdown();

    int voiceIndex = -1;
    int rate = 0;
    int enabled = 1;
    std::string text;

private:
    void ThreadMain();
    void StartThread();

    BackEndFactory factory;
    std::string language;
    std::unique_ptr<SpeechBackEnd> backEnd;  // the voice; none until created
    std::mutex backEndMutex;                 // back-end calls other than Cancel
    std::mutex queueMutex;
    std::condition_variable queueChanged;
    std::deque<std::string> queue;
    bool speaking = false;
    bool quit = false;
    std::thread worker;
};

extern CSpeech theSpeech;

// Speech on with the second voice of the user's language, the greeting
// spoken; the engine's Speak reaches theSpeech from then on.
bool StartSpeech(const std::string& greeting);
