/*
 * Turns a pattern into motor strengths and a duration, offers them to the installed device and
 * records the outcome. The device, the on/off switch and the record live in one shared state
 * without a lock. Replacing the device or switching it off goes through Shutdown, so whatever the
 * old device opened is closed first.
 */
#include "engine/audio/Haptics.h"

#include "engine/audio/RecentRecord.h"
#include "engine/services/ProcessState.h"

namespace engine {

namespace {

struct HapticState {
    bool deviceEnabled = true;
    std::unique_ptr<HapticDevice> device;
    std::vector<Haptics::Call> calls;
};

HapticState& State() {
    static HapticState state;
    return state;
}

// No device, enabled, nothing recorded: as before the runner installs one.
const bool stateResets = ProcessState::AddReset([] {
    Haptics::SetDevice(nullptr);
    Haptics::SetDeviceEnabled(true);
    Haptics::ClearRecord();
});

}  // namespace

HapticRumble Haptics::RumbleFor(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::Success:
            return {0.30f, 0.80f, 180};
        case HapticPattern::LightImpact:
            return {0.00f, 0.35f, 40};
        case HapticPattern::MediumImpact:
            return {0.35f, 0.55f, 70};
        case HapticPattern::HeavyImpact:
            return {0.90f, 0.40f, 110};
        case HapticPattern::RigidImpact:
            return {0.15f, 1.00f, 50};
        case HapticPattern::SoftImpact:
            return {0.45f, 0.00f, 90};
    }
    // Reached only by a value outside the enum, which gets a rumble of zero strength and zero
    // length.
    return {};
}

void Haptics::Play(HapticPattern pattern) {
    HapticState& state = State();
    const HapticRumble rumble = RumbleFor(pattern);
    // The tests run left to right, so a device that is missing or switched off is not called and
    // the record says it was not delivered.
    const bool delivered = state.deviceEnabled && state.device != nullptr && state.device->Rumble(rumble);
    RecentRecord::Append(state.calls, Call{pattern, rumble, delivered});
}

void Haptics::SetDevice(std::unique_ptr<HapticDevice> device) {
    // Must come before the assignment, which destroys the old device.
    Shutdown();
    State().device = std::move(device);
}

void Haptics::SetDeviceEnabled(bool enabled) {
    // Switching back on only sets the flag; the device is next touched when Play calls Rumble.
    State().deviceEnabled = enabled;
    if (!enabled) {
        Shutdown();
    }
}

const std::vector<Haptics::Call>& Haptics::Recorded() {
    return State().calls;
}

void Haptics::ClearRecord() {
    State().calls.clear();
}

void Haptics::Shutdown() {
    if (HapticDevice* device = State().device.get()) {
        device->Close();
    }
}

}  // namespace engine
