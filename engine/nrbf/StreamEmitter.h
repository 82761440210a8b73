#pragma once

#include "engine/nrbf/ByteWriter.h"
#include "engine/nrbf/Document.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine::nrbf {

// Thrown inside the writer only; Writer turns it into an Error.
struct EmitError {
    std::string message;
};

// The writer's working state for one document. Object ids follow the formatter's counter:
// every identity lookup advances it, except a repeated lookup of the object just looked up;
// value types take the negated counter; libraries draw from the same counter.
class StreamEmitter {
public:
    StreamEmitter(const Document& document, std::vector<std::uint8_t>& out);

    void Emit();

private:
    std::int32_t IdOf(std::uint32_t index, bool& isNew);
    std::int32_t NextValueId();
    std::int32_t LibraryId(const std::string& name);
    std::int32_t Advance();

    void EmitQueued(std::uint32_t index);
    void EmitClass(std::uint32_t index, std::int32_t id, int depth);
    void EmitClassHeader(const ClassInfo& info, std::int32_t id);
    void EmitArray(std::uint32_t index, std::int32_t id, int depth);
    void EmitElements(const ArrayObject& array, std::uint32_t index, int depth);
    void EmitNullRun(std::size_t count);
    void EmitValue(const Value& value, const MemberType& declared, int depth, std::uint32_t owner,
                   std::size_t slot);
    void EmitPrimitive(const Value& value, PrimitiveType type, std::uint32_t owner, std::size_t slot);
    void EmitChars(const std::vector<Value>& elements, std::uint32_t owner);
    template <class T>
    void EmitNumbers(const std::vector<Value>& elements, std::uint32_t owner);
    void EmitReference(std::uint32_t target);
    void EmitMemberTypes(const ClassInfo& info);
    void EmitAdditionalInfo(const MemberType& type);
    void AnnounceLibraries(const MemberType& type);
    const std::int32_t* WrittenClass(const ClassInfo& info);

    [[noreturn]] void Fail(std::uint32_t owner, std::size_t slot, const std::string& message) const;
    std::string Where(std::uint32_t owner, std::size_t slot) const;

    const Document& document_;
    ByteWriter out_;
    std::int32_t counter_ = 1;
    std::vector<std::int32_t> ids_;
    std::int64_t previous_ = -1;
    std::int32_t previousId_ = 0;
    std::unordered_map<std::string, std::int32_t> libraries_;
    std::unordered_map<const std::string*, std::int32_t> librariesByAddress_;
    std::unordered_map<const ClassInfo*, std::int32_t> classes_;
    std::vector<std::pair<const ClassInfo*, std::int32_t>> classList_;
    std::vector<std::uint32_t> queue_;
    std::size_t queueHead_ = 0;
    std::vector<bool> inlining_;
};

}  // namespace engine::nrbf
