#pragma once

#include "engine/nrbf/Document.h"

namespace engine::nrbf::test {

// The interop program's default record, built from scratch with the list builder: the
// document the platform's serializer would write for Samples.Default().
class SaveRecordSample {
public:
    static constexpr const char* kLibrary =
        "SaveRecordInterop, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

    static Document BuildDefault();
};

}  // namespace engine::nrbf::test
