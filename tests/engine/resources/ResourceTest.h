#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "engine/resources/Resources.h"
#include "tests/engine/resources/TestComponents.h"

// Points the asset root at tests/engine/resources/data and registers the test components.
class ResourceTest : public ::testing::Test {
protected:
    static std::filesystem::path DataDir() {
        return std::filesystem::path(STACKFORT_SOURCE_DIR) / "tests/engine/resources/data";
    }
    void SetUp() override {
        RegisterTestComponents();
        engine::Resources::SetRoot(DataDir());
    }
    void TearDown() override { engine::Resources::SetRoot(engine::Resources::DefaultRoot()); }
};

// The object behind a pointer a test expects to be set; fails the test (by throwing) otherwise.
template <class T>
T& Need(T* pointer) {
    if (pointer == nullptr) {
        throw std::runtime_error("expected a value, found null");
    }
    return *pointer;
}
