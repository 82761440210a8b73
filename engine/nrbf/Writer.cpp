/*
 * Runs a StreamEmitter over a Document into a byte vector and turns its EmitError, or a failed
 * allocation during the run, into an Error. Write is WriteTo with a vector of its own.
 */
#include "engine/nrbf/Writer.h"

#include "engine/nrbf/StreamEmitter.h"

#include <new>

namespace engine::nrbf {

Status Writer::WriteTo(const Document& document, std::vector<std::uint8_t>& out) {
    out.clear();
    try {
        StreamEmitter emitter(document, out);
        emitter.Emit();
    } catch (const EmitError& failure) {
        // Bytes emitted before the failure are dropped, so the caller never sees half a stream.
        out.clear();
        return Error{failure.message, std::nullopt};
    } catch (const std::bad_alloc&) {
        out.clear();
        return Error{"not enough memory to write the document", std::nullopt};
    }
    return Done{};
}

Result<std::vector<std::uint8_t>> Writer::Write(const Document& document) {
    std::vector<std::uint8_t> out;
    out.reserve(4096);
    Status status = WriteTo(document, out);
    if (!status) {
        return status.GetError();
    }
    return out;
}

}  // namespace engine::nrbf
