/*
 * Holds the state for turning a span of bytes into a Document. Two kinds of number run through it:
 * signed ids that come from the stream, and unsigned indexes that the parser uses for objects it
 * has made, with objectsById_ leading from the first to the second. References by id gather in
 * pending_ while records are read, and ResolveReferences needs the finished id table to settle
 * them. Class layouts and library names are kept for the whole parse, so a later record can use
 * what an earlier one defined.
 */
#pragma once

#include "engine/nrbf/ByteReader.h"
#include "engine/nrbf/Document.h"
#include "engine/nrbf/ReadOptions.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::nrbf {

// The reader's working state for one stream. Throws FormatError; Reader catches it.
class StreamParser {
public:
    StreamParser(std::span<const std::uint8_t> bytes, const ReadOptions& options);

    Document Parse();

private:
    // A member value or array element that names its object by id, filled in at the end
    // because the object may come later in the stream.
    struct PendingReference {
        // An index, not an id: owner and slot together name the place to fill, while targetId
        // still has to be looked up.
        std::uint32_t owner;
        std::uint32_t slot;
        std::int32_t targetId;
        std::size_t offset;
    };
    // What a record in value position produced: a value, or a run of nulls in an array.
    struct ValueRecord {
        Value value;
        // Stays 0 for an ordinary value, so a nonzero count is what marks a run.
        std::uint32_t nullRun = 0;
    };

    void ReadHeader();
    void ReadLibrary();
    // Depth is passed by value, so each nested level has its own count and nothing has to be
    // restored on return.
    std::uint32_t ReadObjectRecord(RecordType type, std::size_t offset, int depth, bool inlineValue);
    std::uint32_t ReadClass(RecordType type, std::size_t offset, int depth, bool inlineValue);
    std::uint32_t ReadString(std::size_t offset);
    std::uint32_t ReadSinglePrimitiveArray(std::size_t offset);
    std::uint32_t ReadSingleArray(RecordType type, std::size_t offset, int depth);
    std::uint32_t ReadBinaryArray(std::size_t offset, int depth);

    std::shared_ptr<const ClassInfo> ReadTypedClassInfo(std::int32_t& objectId, bool system);
    std::shared_ptr<const ClassInfo> ReadUntypedClassInfo(std::int32_t& objectId, bool system);
    // Returns a non-const ClassInfo so that its callers can complete it; from then on it is handed
    // out as const, because several holders may share it.
    std::shared_ptr<ClassInfo> ReadClassNames(std::int32_t& objectId);
    void ReadMemberTypes(std::vector<MemberInfo>& members);
    MemberType ReadAdditionalInfo(BinaryType binaryType);
    PrimitiveType ReadPrimitiveType(const char* what);
    std::string LibraryName(std::int32_t libraryId, std::size_t offset) const;
    std::vector<MemberType> ResolveMemberTypes(const std::string& library, const std::string& name,
                                               const std::vector<std::string>& memberNames,
                                               std::size_t offset) const;

    std::vector<Value> ReadMembers(const ClassInfo& info, std::uint32_t owner, int depth);
    void ReadElements(const MemberType& elementType, std::size_t count, std::uint32_t owner, int depth,
                      std::vector<Value>& elements);
    ValueRecord ReadValueRecord(const MemberType& expected, std::uint32_t owner, std::uint32_t slot,
                                int depth, bool inArray);
    Value ReadPrimitive(PrimitiveType type);
    void ReadChars(std::size_t count, std::vector<Value>& out);

    void DefineObject(std::int32_t id, std::uint32_t index, std::size_t offset);
    std::uint32_t NewObject(Object object);
    void Charge(std::size_t values, std::size_t offset);
    void CheckDepth(int depth, std::size_t offset) const;
    void CheckAccepts(const MemberType& expected, std::uint32_t target, std::size_t offset,
                      std::uint32_t owner, std::uint32_t slot) const;
    std::string Describe(std::uint32_t owner, std::uint32_t slot) const;
    void ResolveReferences();

    ByteReader in_;
    // A reference, not a copy: the options passed to the constructor must outlive the parser.
    const ReadOptions& options_;
    Document document_;
    std::unordered_map<std::int32_t, std::uint32_t> objectsById_;
    std::unordered_map<std::int32_t, std::string> libraries_;
    std::unordered_map<std::string, std::shared_ptr<const ClassInfo>> typedClasses_;
    std::vector<PendingReference> pending_;
    // Has no default here, unlike rootId_, so the constructor must set it.
    std::size_t valuesLeft_;
    std::int32_t rootId_ = 0;
};

}  // namespace engine::nrbf
