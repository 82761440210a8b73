/*
 * Checks that registration makes both camera types findable by name with their authored fields,
 * and that a rig can be created and a field saved through the type information alone.
 */
#include "engine/camera/CameraTypes.h"

#include <gtest/gtest.h>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
namespace {

TEST(CameraTypesTest, RegistersCameraAndRigWithAuthoredFields) {
    CameraTypes::Register();
    const TypeInfo* camera = TypeRegistry::Instance().Find("Camera");
    const TypeInfo* rig = TypeRegistry::Instance().Find("VirtualCamera");
    // Asserted, not expected, because the pointers are dereferenced below.
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(rig, nullptr);
    for (const char* name : {"fieldOfView", "nearClipPlane", "farClipPlane"}) {
        EXPECT_NE(camera->FindField(name), nullptr) << name;
    }
    auto made = rig->create();
    // The cast holds because the object comes from the rig type's own factory.
    auto& vcam = static_cast<VirtualCamera&>(*made);
    vcam.damping = {1, 2, 3};
    const Json saved = rig->FindField("damping")->save(vcam);
    // A vector is saved as an array in x, y, z order.
    EXPECT_EQ(saved, Json::parse("[1.0, 2.0, 3.0]"));
    for (const char* name :
         {"followTarget", "followOffset", "aimTarget", "trackedObjectOffset", "noiseAmplitudeGain",
          "noiseFrequencyGain", "priority", "outputCamera", "noiseSeed"}) {
        EXPECT_NE(rig->FindField(name), nullptr) << name;
    }
    EXPECT_TRUE(rig->FindField("followTarget")->remap);
}

}  // namespace
}  // namespace engine
