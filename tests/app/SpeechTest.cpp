// The speech object: voice choice by language, the queue on its own
// thread, purge, and the silent paths.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "app/Speech.h"

namespace {

using Log = RecordingSpeechBackEnd::Log;

std::unique_ptr<CSpeech> MakeSpeech(const std::shared_ptr<Log>& log, const std::string& language = "en")
{
    auto speech = std::make_unique<CSpeech>();
    speech->SetLanguage(language);
    speech->SetBackEndFactory([log] { return std::make_unique<RecordingSpeechBackEnd>(log); });
    return speech;
}

std::vector<std::string> SpokenOf(Log& log)
{
    std::lock_guard lock(log.mutex);
    return log.spoken;
}

// Waits until the back end has begun speaking n texts.
bool WaitSpoken(Log& log, size_t n)
{
    std::unique_lock lock(log.mutex);
    return log.changed.wait_for(lock, std::chrono::seconds(5), [&] { return log.spoken.size() >= n; });
}

} // namespace

TEST(SpeechVoices, ChosenAmongTheUsersLanguageWithEnglishFallback)
{
    // The synthesiser's list is sorted by language code, so position 1 of
    // the whole list is not what the user hears as the second voice.
    const std::vector<SpeechVoice> voices = {
        {"Afrikaans", "af", "af"}, {"German", "de", "de"},  {"English", "en", "en"},
        {"American", "en-us", "en-us"}, {"Scottish", "en-gb-scotland", "gd"}, {"Swiss German", "de-ch", "dech"},
        {"Greek", "el", "el"}, {"Enga", "eng", "eng"},
    };
    struct Case {
        const char* language;
        std::vector<int> expected;
    } cases[] = {
        {"de", {1, 5}},
        {"en", {2, 3, 4}},  // "eng" is another language, not a dialect of "en"
        {"fi", {2, 3, 4}},  // none in Finnish: English
        {"el", {6}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VoicesForLanguage(voices, c.language), c.expected) << c.language;
    EXPECT_TRUE(VoicesForLanguage({{"German", "de", "de"}}, "fi").empty());
}

TEST(Speech, GreetingInTheSecondVoiceOfTheLanguage)
{
    auto log = std::make_shared<Log>();
    log->voices = {{"German", "de", "de"}, {"English", "en", "en"}, {"American", "en-us", "en-us"}};
    auto speech = MakeSpeech(log);
    EXPECT_FALSE(speech->Speak("before", false));  // speech is off until created
    speech->voiceIndex = 1;
    speech->text = "Eureka";
    EXPECT_TRUE(speech->CreateVoice());
    speech->WaitUntilIdle();
    EXPECT_EQ(SpokenOf(*log), std::vector<std::string>{"Eureka"});
    EXPECT_EQ(log->voice, "en-us");
    EXPECT_EQ(speech->GetVoiceCount(), 2);
}

TEST(Speech, MissingVoicePositionKeepsTheDefaultVoiceAndStillSpeaks)
{
    auto log = std::make_shared<Log>();
    log->voices = {{"English", "en", "en"}};
    auto speech = MakeSpeech(log);
    speech->voiceIndex = 1;
    speech->text = "Eureka";
    EXPECT_TRUE(speech->CreateVoice());
    speech->WaitUntilIdle();
    EXPECT_EQ(log->voice, "");  // nothing selected: the back end's default
    EXPECT_EQ(SpokenOf(*log), std::vector<std::string>{"Eureka"});
}

TEST(Speech, NoEngineIsSilentButReportsSuccess)
{
    CSpeech speech;
    speech.SetBackEndFactory([] { return std::unique_ptr<SpeechBackEnd>(); });
    speech.voiceIndex = 1;
    speech.text = "Eureka";
    EXPECT_FALSE(speech.CreateVoice());
    EXPECT_TRUE(speech.Speak("Error?", true));
    EXPECT_FALSE(speech.SpeakSync("Error?", false));
    speech.Disable();
    EXPECT_FALSE(speech.Speak("Error?", true));
}

TEST(Speech, QueueSpeaksInOrderAndPurgeCutsCurrentAndDropsQueued)
{
    auto log = std::make_shared<Log>();
    log->holdEach = true;
    auto speech = MakeSpeech(log);
    speech->voiceIndex = 0;
    speech->text = "first";
    ASSERT_TRUE(speech->CreateVoice());
    ASSERT_TRUE(WaitSpoken(*log, 1));         // "first" is being spoken and held
    EXPECT_TRUE(speech->Speak("queued", false));  // returns at once
    EXPECT_TRUE(speech->Speak("Error?", true));   // cuts "first", drops "queued"
    ASSERT_TRUE(WaitSpoken(*log, 2));
    RecordingSpeechBackEnd::Release(*log);
    speech->WaitUntilIdle();
    EXPECT_EQ(SpokenOf(*log), (std::vector<std::string>{"first", "Error?"}));
    EXPECT_EQ(log->cut, std::vector<std::string>{"first"});

    // Without purge everything is spoken, in order.
    log->holdEach = false;
    speech->Speak("a", false);
    speech->Speak("b", false);
    speech->WaitUntilIdle();
    EXPECT_EQ(SpokenOf(*log), (std::vector<std::string>{"first", "Error?", "a", "b"}));
}

TEST(Speech, CallsFromTwoThreadsAllArrive)
{
    auto log = std::make_shared<Log>();
    auto speech = MakeSpeech(log);
    speech->voiceIndex = 0;
    speech->text = "go";
    ASSERT_TRUE(speech->CreateVoice());
    std::thread worker([&] {
        for (int i = 0; i < 50; ++i)
            speech->Speak("worker", false);
    });
    for (int i = 0; i < 50; ++i)
        speech->Speak("ui", false);
    worker.join();
    speech->WaitUntilIdle();
    EXPECT_EQ(SpokenOf(*log).size(), 101u);
    speech->Shutdown();
    EXPECT_TRUE(speech->Speak("after", false));  // no voice any more: silent
}

TEST(Speech, EspeakBackEndWithoutSoundDeviceIsHarmless)
{
    // The real synthesiser: on a machine without sound it synthesises into
    // nothing; either way a short text returns promptly.
    auto backEnd = CreateEspeakBackEnd();
    if (!backEnd->Open())
        GTEST_SKIP() << "no espeak-ng data on this machine";
    EXPECT_FALSE(backEnd->Voices().empty());
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(backEnd->SpeakNow("Eureka"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}
