/*
 * Runs a StreamParser over the bytes and converts the exceptions it may raise into Error results.
 */
#include "engine/nrbf/Reader.h"

#include "engine/nrbf/StreamParser.h"

#include <new>

namespace engine::nrbf {

Result<Document> Reader::Read(std::span<const std::uint8_t> bytes, const ReadOptions& options) {
    try {
        StreamParser parser(bytes, options);
        return parser.Parse();
    } catch (const FormatError& failure) {
        return Error{failure.message, failure.offset};
    } catch (const std::bad_alloc&) {
        // An allocation failure carries no stream position, so the offset stays empty.
        return Error{"not enough memory to hold the stream's objects", std::nullopt};
    }
}

}  // namespace engine::nrbf
