#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/nrbf/Document.h"
#include "engine/nrbf/ListBuilder.h"
#include "game/save/SaveGameData.h"

namespace stackfort::test {

// The save record as a document of the generic codec, described from scratch with its list
// builder: an independent route to the bytes the game's own stream writer produces, and the
// way to make records the game never writes (spare capacity, other names, members missing,
// extra or of the wrong type).
class SaveDocumentBuilder {
public:
    static constexpr const char* kGameLibrary =
        "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    using Make = std::function<engine::nrbf::Value(engine::nrbf::Document&, engine::nrbf::ListBuilder&)>;

    SaveDocumentBuilder& Library(std::string name);
    SaveDocumentBuilder& ClassName(std::string name);
    // Lists get the shape of one Add per item unless given one here.
    SaveDocumentBuilder& Shape(const std::string& member, engine::nrbf::ListShape shape);
    SaveDocumentBuilder& Omit(const std::string& member);
    // The member written with this type and value instead of the record's.
    SaveDocumentBuilder& Replace(const std::string& member, engine::nrbf::MemberType type, Make make);
    // A member the record does not have, after the record's.
    SaveDocumentBuilder& Extra(const std::string& member, engine::nrbf::MemberType type, Make make);

    engine::nrbf::Document Build(const SaveGameData& record) const;
    // Build, then the generic writer.
    std::vector<std::uint8_t> Bytes(const SaveGameData& record) const;

private:
    struct Custom {
        engine::nrbf::MemberType type;
        Make make;
    };
    std::string library_ = kGameLibrary;
    std::string className_ = "SaveGameData";
    std::map<std::string, engine::nrbf::ListShape> shapes_;
    std::set<std::string> omitted_;
    std::map<std::string, Custom> replaced_;
    std::vector<std::pair<std::string, Custom>> extra_;
};

}  // namespace stackfort::test
