#pragma once

namespace engine {

// The vibration patterns the game asks for, from a short pulse to a long heavy one.
enum class HapticPattern { Success, LightImpact, MediumImpact, HeavyImpact, RigidImpact, SoftImpact };

// "Success", "LightImpact", ...; also registered with EnumNames for authoring and dumps.
const char* HapticPatternName(HapticPattern pattern);
void RegisterHapticPatternNames();

}  // namespace engine
