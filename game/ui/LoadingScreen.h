#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeBuilderFwd.h"

namespace engine {
class Image;
class SceneLoadOperation;
class Text;
}  // namespace engine

namespace stackfort {

// The loading scene's content: loads the next scene of the build order in the background while
// the bar fills and the text cycles its dots, then switches 2 s after the load is ready.
class LoadingScreen : public engine::ComponentOf<LoadingScreen> {
public:
    static constexpr const char* kTypeName = "LoadingScreen";
    static void Describe(engine::TypeBuilder<LoadingScreen>& t);

    engine::Image* progressBar = nullptr;
    engine::Text* loading = nullptr;

    void LoadScene();

    void OnStart() override;
    void OnUpdate() override;

    float Target() const { return target_; }

private:
    engine::Routine LoadRoutine();
    engine::Routine ChangeText();

    float target_ = 0.0f;
    int index_ = 0;
    std::shared_ptr<engine::SceneLoadOperation> operation_;
};

}  // namespace stackfort
