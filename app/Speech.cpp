#include "app/Speech.h"

#include <algorithm>

CSpeech theSpeech;

std::vector<int> VoicesForLanguage(const std::vector<SpeechVoice>& voices, const std::string& language)
{
    auto speaks = [&](const std::string& code) {
        std::vector<int> found;
        for (size_t i = 0; i < voices.size(); ++i) {
            const std::string& l = voices[i].language;
            if (l == code || l.rfind(code + "-", 0) == 0)
                found.push_back(static_cast<int>(i));
        }
        return found;
    };
    std::vector<int> found = speaks(language);
    if (found.empty() && language != "en")
        found = speaks("en");
    return found;
}

// ---- recording back end -------------------------------------------------------

std::vector<SpeechVoice> RecordingSpeechEngine::Voices()
{
    std::lock_guard lock(log->mutex);
    return log->voices;
}

bool RecordingSpeechEngine::SetVoice(const std::string& identifier)
{
    std::lock_guard lock(log->mutex);
    log->voice = identifier;
    return true;
}

bool RecordingSpeechEngine::SpeakNow(const std::string& text)
{
    std::unique_lock lock(log->mutex);
    log->spoken.push_back(text);
    log->changed.notify_all();
    if (log->holdEach) {
        log->changed.wait(lock, [&] { return log->releases > 0 || log->cancelled; });
        if (log->cancelled)
            log->cut.push_back(text);
        else
            --log->releases;
    }
    log->cancelled = false;
    return true;
}

void RecordingSpeechEngine::Cancel()
{
    std::lock_guard lock(log->mutex);
    log->cancelled = true;
    log->changed.notify_all();
}

void RecordingSpeechEngine::Release(Log& log)
{
    std::lock_guard lock(log.mutex);
    ++log.releases;
    log.changed.notify_all();
}

// ---- the speech object --------------------------------------------------------

CSpeech::CSpeech() : factory(CreateEspeakEngine) {}

CSpeech::~CSpeech()
{
    Shutdown();
}

void CSpeech::SetEngineFactory(EngineFactory f)
{
    factory = std::move(f);
}

bool CSpeech::CreateVoice()
{
    if (enabled == 0 || voiceIndex < 0)
        return false;
    Shutdown();
    std::unique_ptr<SpeechEngine> e = factory ? factory() : nullptr;
    if (!e || !e->Open())
        return false;
    {
        std::lock_guard lock(engineMutex);
        engine = std::move(e);
    }
    if (language.empty())
        language = UserLanguageCode();
    SetRate(rate);
    SelectVoice(voiceIndex);
    StartThread();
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
    if (engine)
        engine->Cancel();
    worker.join();
    std::lock_guard lock(engineMutex);
    engine.reset();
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
        lock.unlock();
        {
            std::lock_guard engineLock(engineMutex);
            engine->SpeakNow(next);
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
            if (speaking && engine)
                engine->Cancel();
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
    queueChanged.wait(lock, [&] { return !worker.joinable() || quit || (queue.empty() && !speaking); });
}

bool CSpeech::SetRate(int newRate)
{
    rate = newRate;
    std::lock_guard lock(engineMutex);
    return engine && engine->SetRate(rate);
}

bool CSpeech::SelectVoice(int index)
{
    std::lock_guard lock(engineMutex);
    if (!engine) {
        text = "Voice Selection Failed";
        return false;
    }
    const std::vector<SpeechVoice> all = engine->Voices();
    const std::vector<int> mine = VoicesForLanguage(all, language.empty() ? UserLanguageCode() : language);
    if (index < 0 || static_cast<size_t>(index) >= mine.size())
        return false;
    if (!engine->SetVoice(all[mine[index]].identifier))
        return false;
    voiceIndex = index;
    return true;
}

bool CSpeech::SetVolume(int volume)
{
    std::lock_guard lock(engineMutex);
    return engine && engine->SetVolume(volume);
}

int CSpeech::GetVoiceCount()
{
    std::lock_guard lock(engineMutex);
    if (!engine)
        return 0;
    return static_cast<int>(VoicesForLanguage(engine->Voices(), language.empty() ? UserLanguageCode() : language).size());
}

void CSpeech::Disable()
{
    voiceIndex = -1;
    enabled = 0;
}

bool StartSpeech(const std::string& greeting)
{
    theSpeech.voiceIndex = 1;
    theSpeech.text = greeting;
    AttachSpeechSink(&theSpeech);
    return theSpeech.CreateVoice();
}
