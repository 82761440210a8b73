/*
 * Plays a sound, counts the plays and drives a repeating gauge. OnStart fetches the audio source
 * and the clip that Chime later uses, while OnUpdate works on the gauge alone. The text and the
 * gauge are optional, and Chime can also be called by name through the operation that Describe
 * registers.
 */
#include "samples/demo/DemoChime.h"

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace samples {

void DemoChime::Describe(engine::TypeBuilder<DemoChime>& t) {
    t.Field("clip", &DemoChime::clip);
    t.Field("volumeScale", &DemoChime::volumeScale);
    t.Field("counterText", &DemoChime::counterText);
    t.Field("gauge", &DemoChime::gauge);
    t.Field("fillPerSecond", &DemoChime::fillPerSecond);
    t.ReadOnly<int>("chimes", [](const DemoChime& c) { return c.chimes_; });
    t.Operation("Chime", &DemoChime::Chime);
}

void DemoChime::OnStart() {
    // An audio source already on the object is used with its own settings; one is added only when
    // there is none.
    source_ = Object().GetComponent<engine::AudioSource>();
    if (source_ == nullptr) {
        source_ = &Object().AddComponent<engine::AudioSource>();
    }
    sound_ = engine::AudioClip::Load(clip);
    if (sound_ == nullptr) {
        engine::Log::Error("DemoChime on '" + Object().Path() + "': no sound at " + clip);
    }
}

void DemoChime::Chime() {
    ++chimes_;
    // A missing sound was logged at the start; the chime is still counted and shown.
    if (source_ != nullptr && sound_ != nullptr) {
        source_->PlayOneShot(*sound_, volumeScale);
    }
    if (counterText != nullptr) {
        counterText->SetText("CHIMES " + std::to_string(chimes_));
    }
}

void DemoChime::OnUpdate() {
    if (gauge != nullptr) {
        const float next = gauge->FillAmount() + fillPerSecond * engine::Clock::Current().DeltaTime();
        // Keeps the part above one, so 1.25 goes on at 0.25 and the rhythm does not drift with the
        // frame length.
        gauge->SetFillAmount(next >= 1.0f ? std::fmod(next, 1.0f) : next);
    }
}

}  // namespace samples
