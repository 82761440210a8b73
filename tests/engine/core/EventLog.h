/*
 * Lets lifecycle tests assert on hook order: a component appends one string per hook to a vector
 * the test owns, and a filter picks the labels of one hook out of it. The log is held by raw
 * pointer, so it must outlive any recorder that can still receive a hook, teardown included.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

// A component that writes every hook it receives into a shared log as "label:Hook".
class Recorder : public engine::ComponentOf<Recorder> {
public:
    static constexpr const char* kTypeName = "Recorder";
    Recorder() = default;
    Recorder(std::vector<std::string>* log, std::string label, int order = 0)
        : log_(log), label_(std::move(label)), order_(order) {}

    int ExecutionOrder() const override { return order_; }
    void OnCreate() override { Write("Create"); }
    void OnEnable() override { Write("Enable"); }
    void OnDisable() override { Write("Disable"); }
    void OnStart() override { Write("Start"); }
    void OnFixedUpdate() override {
        Write("Fixed");
        fixedDeltas.push_back(engine::Clock::Current().DeltaTime());
    }
    void OnUpdate() override {
        Write("Update");
        frameDeltas.push_back(engine::Clock::Current().DeltaTime());
    }
    void OnLateUpdate() override { Write("Late"); }
    void OnDestroy() override { Write("Destroy"); }

    // Deltas are read from the clock inside the hook and gathered even when the log is null.
    std::vector<float> fixedDeltas;
    std::vector<float> frameDeltas;

private:
    void Write(const char* hook) {
        if (log_ != nullptr) {
            log_->push_back(label_ + ":" + hook);
        }
    }
    std::vector<std::string>* log_ = nullptr;
    std::string label_;
    int order_ = 0;
};

// Entries of `log` whose hook is `hook`, as labels in order.
inline std::vector<std::string> Only(const std::vector<std::string>& log, const std::string& hook) {
    std::vector<std::string> labels;
    for (const auto& entry : log) {
        // Splits at the first colon, so a label must not contain one: "A1:Start" gives label "A1"
        // and hook "Start".
        const auto colon = entry.find(':');
        if (entry.substr(colon + 1) == hook) {
            labels.push_back(entry.substr(0, colon));
        }
    }
    return labels;
}
