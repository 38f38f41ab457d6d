// Records of the control classes, a stand-in host that draws objects at
// once on a recording device context, and an off-screen window that takes
// child controls and writes down their notifications.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "forms/FormObject.h"
#include "forms/FormRecord.h"
#include "platform/Application.h"
#include "platform/PlatformWindow.h"
#include "platform/RecordingDC.h"

// A box record: head, then the words the caller appends; the length word is
// filled in by Finish.
class RecordBuilder {
public:
    RecordBuilder(FormObjectType type, int index, Rect corners, int key = 0, int pointCount = 2)
    {
        for (int w : {0, TypeCode(type), key, index, pointCount})
            WriteRecordWord(w, words);
        for (int p = 0; p < pointCount; ++p) {
            WriteRecordWord(p == 0 ? corners.left : p == 1 ? corners.right : 0, words);
            WriteRecordWord(p == 0 ? corners.top : p == 1 ? corners.bottom : 0, words);
        }
    }
    RecordBuilder& Words(std::initializer_list<int> values)
    {
        for (int v : values)
            WriteRecordWord(v, words);
        return *this;
    }
    RecordBuilder& Colour(COLORREF c)
    {
        WriteRecordInt(c, words);
        return *this;
    }
    RecordBuilder& Text(const std::string& s)
    {
        WriteRecordString(s, words);
        return *this;
    }
    std::vector<FormWord> Finish()
    {
        words[0] = static_cast<FormWord>(words.size());
        return words;
    }

private:
    std::vector<FormWord> words;
};

// A host whose window is always alive and draws on a recording context.
class RecordingHost : public FormObjectHost {
public:
    bool HasLiveWindow() const override { return live; }
    void InvalidatePixels(const Rect& box, bool erase) override
    {
        dc.log.push_back("Invalidate " + RecordingDC::Describe(box) + (erase ? " erase" : ""));
    }
    void DrawObjectNow(CxObject& object) override
    {
        ++draws;
        object.Draw(&dc, &transform);
    }

    bool live = true;
    int draws = 0;
    RecordingDC dc;
    FormTransform transform;
};

// An off-screen window that writes down every notification as (id, kind)
// and can forward them.
class NotifyingWindow : public WindowEvents {
public:
    NotifyingWindow()
    {
        EnsurePlatformApplication();
        window = std::make_unique<PlatformWindow>(this);
        window->PlaceWindow(0, 0, 800, 600);
        window->Show();
    }
    void OnNotify(Control& source, Notification n) override
    {
        notes.emplace_back(source.Id(), n);
        if (forward)
            forward(source.Id(), n);
    }
    std::vector<std::pair<int, Notification>> Take()
    {
        ProcessPendingEvents();
        return std::exchange(notes, {});
    }

    std::unique_ptr<PlatformWindow> window;
    std::vector<std::pair<int, Notification>> notes;
    std::function<void(int, Notification)> forward;
};

// Loads an object from a record; the record must be accepted.
template <class T>
void LoadOrFail(T& object, const std::vector<FormWord>& record)
{
    ASSERT_TRUE(object.Load(record.data()));
}
