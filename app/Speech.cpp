/*
 * Picks voices by language code, provides a test back end that records each text and can hold it,
 * and runs the speech object. CreateVoice opens a back end from the factory, sets rate and voice,
 * and starts one worker thread. The worker takes texts from a queue guarded by queueMutex and
 * speaks them while holding backEndMutex. Speak only queues and wakes the worker. Shutdown sets
 * quit, cancels the current text, joins the worker and drops the back end, so texts are spoken
 * only between CreateVoice and Shutdown.
 */
#include "app/Speech.h"

#include <algorithm>

CSpeech theSpeech;

std::vector<int> VoicesForLanguage(const std::vector<SpeechVoice>& voices, const std::string& language)
{
    auto speaks = [&](const std::string& code) {
        std::vector<int> found;
        for (size_t i = 0; i < voices.size(); ++i) {
            const std::string& l = voices[i].language;
            // A prefix test: for code "en", "en-us" matches but "eng" does not.
            if (l == code || l.rfind(code + "-", 0) == 0)
                found.push_back(static_cast<int>(i));
        }
        return found;
    };
    std::vector<int> found = speaks(language);
    // With language "de" and voices {en, en-us}, the first search finds nothing and the English
    // search returns {0, 1}; for "en" itself there is no second search.
    if (found.empty() && language != "en")
        found = speaks("en");
    return found;
}

// ---- recording back end -------------------------------------------------------

std::vector<SpeechVoice> RecordingSpeechBackEnd::Voices()
{
    std::lock_guard lock(log->mutex);
    return log->voices;
}

bool RecordingSpeechBackEnd::SetVoice(const std::string& identifier)
{
    std::lock_guard lock(log->mutex);
    log->voice = identifier;
    return true;
}

bool RecordingSpeechBackEnd::SpeakNow(const std::string& text)
{
    std::unique_lock lock(log->mutex);
    log->spoken.push_back(text);
    log->changed.notify_all();
    if (log->holdEach) {
        // A Cancel ends the wait without using up a release and records the text as cut.
        log->changed.wait(lock, [&] { return log->releases > 0 || log->cancelled; });
        if (log->cancelled)
            log->cut.push_back(text);
        else
            --log->releases;
    }
    // A Cancel that arrived while nothing was held still cuts the next held text; after that,
    // every call clears the flag.
    log->cancelled = false;
    return true;
}

void RecordingSpeechBackEnd::Cancel()
{
    std::lock_guard lock(log->mutex);
    log->cancelled = true;
    log->changed.notify_all();
}

void RecordingSpeechBackEnd::Release(Log& log)
{
    std::lock_guard lock(log.mutex);
    ++log.releases;
    log.changed.notify_all();
}

// ---- the speech object --------------------------------------------------------

CSpeech::CSpeech() : factory(CreateEspeakBackEnd) {}

CSpeech::~CSpeech()
{
    Shutdown();
}

void CSpeech::SetBackEndFactory(BackEndFactory f)
{
    factory = std::move(f);
}

bool CSpeech::CreateVoice()
{
    if (enabled == 0 || voiceIndex < 0)
        return false;
    // Shutdown stops the thread and back end of an earlier CreateVoice first; assigning a new
    // thread to a joinable worker would terminate the program.
    Shutdown();
    std::unique_ptr<SpeechBackEnd> e = factory ? factory() : nullptr;
    if (!e || !e->Open())
        return false;
    {
        std::lock_guard lock(backEndMutex);
        backEnd = std::move(e);
    }
    if (language.empty())
        language = UserLanguageCode();
    SetRate(rate);
    SelectVoice(voiceIndex);
    StartThread();
    // Speech stays on only if the stored text, normally the greeting, could be queued.
    enabled = Speak(text, false) ? 1 : 0;
    return enabled != 0;
}

void CSpeech::StartThread()
{
    std::lock_guard lock(queueMutex);
    quit = false;
    worker = std::thread(&CSpeech::ThreadMain, this);
}

void CSpeech::Shutdown()
{
    {
        std::lock_guard lock(queueMutex);
        if (!worker.joinable())
            return;
        quit = true;
        queue.clear();
    }
    queueChanged.notify_all();
    // Cancel runs without backEndMutex, because the worker holds that mutex for the whole
    // SpeakNow; taking it here would wait for the speech to end.
    if (backEnd)
        backEnd->Cancel();
    worker.join();
    std::lock_guard lock(backEndMutex);
    backEnd.reset();
}

void CSpeech::ThreadMain()
{
    std::unique_lock lock(queueMutex);
    for (;;) {
        queueChanged.wait(lock, [&] { return quit || !queue.empty(); });
        if (quit)
            break;
        const std::string next = std::move(queue.front());
        queue.pop_front();
        speaking = true;
        // The queue lock is released while speaking, so Speak can queue or purge meanwhile.
        lock.unlock();
        {
            std::lock_guard backEndLock(backEndMutex);
            backEnd->SpeakNow(next);
        }
        lock.lock();
        speaking = false;
        queueChanged.notify_all();
    }
    speaking = false;
    queueChanged.notify_all();
}

bool CSpeech::Speak(const std::string& t, bool purge)
{
    if (voiceIndex < 0 || enabled == 0)
        return false;
    {
        std::lock_guard lock(queueMutex);
        // No voice: nothing is spoken, and that counts as success.
        if (!worker.joinable())
            return true;
        if (purge) {
            queue.clear();
            // Like Shutdown, this cuts the running text without backEndMutex.
            if (speaking && backEnd)
                backEnd->Cancel();
        }
        queue.push_back(t);
    }
    queueChanged.notify_all();
    return true;
}

bool CSpeech::SpeakSync(const std::string& t, bool purge)
{
    if (voiceIndex < 0 || enabled == 0)
        return false;
    {
        std::lock_guard lock(queueMutex);
        if (!worker.joinable())
            return false;
    }
    Speak(t, purge);
    WaitUntilIdle();
    return true;
}

void CSpeech::WaitUntilIdle()
{
    std::unique_lock lock(queueMutex);
    // The wait also ends when there is no worker or it is quitting, so it cannot hang after
    // Shutdown.
    queueChanged.wait(lock, [&] { return !worker.joinable() || quit || (queue.empty() && !speaking); });
}

bool CSpeech::SetRate(int newRate)
{
    rate = newRate;
    std::lock_guard lock(backEndMutex);
    return backEnd && backEnd->SetRate(rate);
}

bool CSpeech::SelectVoice(int index)
{
    std::lock_guard lock(backEndMutex);
    if (!backEnd) {
        text = "Voice Selection Failed";
        return false;
    }
    const std::vector<SpeechVoice> all = backEnd->Voices();
    // The index counts only voices of the language: with the recording log's two English voices,
    // index 1 selects "en-us".
    const std::vector<int> mine = VoicesForLanguage(all, language.empty() ? UserLanguageCode() : language);
    if (index < 0 || static_cast<size_t>(index) >= mine.size())
        return false;
    if (!backEnd->SetVoice(all[mine[index]].identifier))
        return false;
    voiceIndex = index;
    return true;
}

bool CSpeech::SetVolume(int volume)
{
    std::lock_guard lock(backEndMutex);
    return backEnd && backEnd->SetVolume(volume);
}

int CSpeech::GetVoiceCount()
{
    std::lock_guard lock(backEndMutex);
    if (!backEnd)
        return 0;
    const std::string code = language.empty() ? UserLanguageCode() : language;
    return static_cast<int>(VoicesForLanguage(backEnd->Voices(), code).size());
}

void CSpeech::Disable()
{
    // Afterwards Speak, SpeakSync and CreateVoice all return false until both fields are set
    // again.
    voiceIndex = -1;
    enabled = 0;
}

bool StartSpeech(const std::string& greeting)
{
    // Set before CreateVoice, which refuses a negative index; 1 asks for the second voice of the
    // language.
    theSpeech.voiceIndex = 1;
    theSpeech.text = greeting;
    AttachSpeechSink(&theSpeech);
    return theSpeech.CreateVoice();
}
