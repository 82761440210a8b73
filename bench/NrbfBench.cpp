// The save file's codec on a record shaped like the default save record (48 members, six
// islands, lists of 3 to 4 items, six broken pieces): the very record the Mono interop
// program serializes in its "bench" mode, read from the seed corpus.
#include <benchmark/benchmark.h>

#include "engine/nrbf/ListBuilder.h"
#include "engine/nrbf/Reader.h"
#include "engine/nrbf/RecordView.h"
#include "engine/nrbf/Writer.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <variant>

namespace {

using namespace engine::nrbf;

// Reads the whole file unchanged; binary mode keeps line-end translation away from the bytes. The
// path starts at the source folder, so the working directory does not matter.
std::vector<std::uint8_t> SampleBytes() {
    const auto path = std::filesystem::path(STACKFORT_SOURCE_DIR) / "tests/fuzz/corpus/nrbf/default.bin";
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("missing " + path.string());
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Parsed on the first call and kept until the program ends, so both writing benchmarks share one
// document and may hold references to it.
const Document& SampleDocument() {
    static const Document document = [] {
        auto read = Reader::Read(SampleBytes());
        if (!read) {
            throw std::runtime_error(read.GetError().ToString());
        }
        // The cast to an rvalue lets the document be moved out of the result rather than copied.
        return std::move(read).Value();
    }();
    return document;
}

// The record as a game would hold it: plain vectors per member.
struct PlainRecord {
    std::shared_ptr<const ClassInfo> info;
    std::shared_ptr<const ClassInfo> vector;
    std::shared_ptr<const ClassInfo> quaternion;
    // One entry per member, in the order of info->members; BuildDocument pairs the two by index.
    // Value holds whatever is neither a list nor an array that ToPlain recognises.
    std::vector<std::variant<std::vector<std::int32_t>, std::vector<bool>, std::vector<float>,
                             std::vector<ObjectRef>, Value>>
        members;
};

// Builds the document from plain data on every call, as a save does: lists, arrays, structs.
Document BuildDocument(const PlainRecord& plain, const Document& source) {
    Document document;
    document.Reserve(160);
    // The builder is bound to the new document, so the references it returns can be stored in that
    // document's root.
    ListBuilder lists(document);
    ClassObject root;
    root.info = plain.info;
    root.values.reserve(plain.members.size());
    for (std::size_t i = 0; i < plain.members.size(); ++i) {
        const MemberType& type = plain.info->members[i].type;
        const auto& member = plain.members[i];
        if (const auto* ints = std::get_if<std::vector<std::int32_t>>(&member)) {
            // Lists and arrays of integers share one plain form, so the declared member type
            // decides which of them is written back. Booleans need no such test, as ToPlain takes
            // them only from lists, nor do floats, which it takes only from arrays.
            if (type.binaryType == BinaryType::PrimitiveArray) {
                root.values.emplace_back(
                    document.Add(ArrayObject::Single(MemberType::Primitive(PrimitiveType::Int32),
                                                     std::vector<Value>(ints->begin(), ints->end()))));
            } else {
                root.values.emplace_back(lists.Int32List(*ints));
            }
        } else if (const auto* bools = std::get_if<std::vector<bool>>(&member)) {
            root.values.emplace_back(lists.BooleanList(*bools));
        } else if (const auto* floats = std::get_if<std::vector<float>>(&member)) {
            root.values.emplace_back(
                document.Add(ArrayObject::Single(MemberType::Primitive(PrimitiveType::Single),
                                                 std::vector<Value>(floats->begin(), floats->end()))));
        } else if (const auto* structs = std::get_if<std::vector<ObjectRef>>(&member)) {
            std::vector<ObjectRef> items;
            items.reserve(structs->size());
            std::shared_ptr<const ClassInfo> element;
            // The references belong to the source document. Each object is looked up there, copied
            // and added to the new document, and the reference it gets there goes into the list.
            // The class of the last item is used for the whole list.
            for (ObjectRef ref : *structs) {
                ClassObject copy = *source.GetClass(ref);
                element = copy.info;
                items.push_back(document.Add(std::move(copy)));
            }
            root.values.emplace_back(lists.ClassList(element, items));
        } else {
            root.values.push_back(std::get<Value>(member));
        }
    }
    // Added last, because its values hold the references that the earlier Add and list calls
    // returned.
    document.SetRoot(document.Add(std::move(root)));
    return document;
}

// Turns a parsed document into the plain form once, before timing. Each member is tried as one
// kind after another, and the first that fits wins; anything left over is kept as its raw Value.
PlainRecord ToPlain(const Document& document) {
    const RecordView view(document, *document.RootClass());
    PlainRecord plain;
    plain.info = view.Object().info;
    for (const MemberInfo& member : plain.info->members) {
        // Two tests: the first that the read succeeded, the second that it gave a list. Only then
        // is the double dereference below valid.
        if (auto ints = view.PrimitiveList<std::int32_t>(member.name); ints && *ints) {
            plain.members.emplace_back(**ints);
        } else if (auto bools = view.PrimitiveList<bool>(member.name); bools && *bools) {
            plain.members.emplace_back(**bools);
        } else if (auto floats = view.PrimitiveArray<float>(member.name); floats && *floats) {
            plain.members.emplace_back(**floats);
        } else if (auto intArray = view.PrimitiveArray<std::int32_t>(member.name); intArray && *intArray) {
            plain.members.emplace_back(**intArray);
        } else if (auto structs = GenericList::ReadObjects(document, *view.Find(member.name));
                   structs && *structs) {
            plain.members.emplace_back(**structs);
        } else {
            plain.members.emplace_back(*view.Find(member.name));
        }
    }
    return plain;
}

void BM_NrbfSerializeSaveRecord(benchmark::State& state) {
    const Document& document = SampleDocument();
    // Declared outside the loop, so that the passes share one buffer instead of starting each time
    // with a new vector.
    std::vector<std::uint8_t> out;
    for (auto _ : state) {
        if (!Writer::WriteTo(document, out)) {
            state.SkipWithError("write failed");
        }
        benchmark::DoNotOptimize(out.data());
    }
    // Each pass writes the same document, so the size of the last output stands for all of them.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.size()));
}
BENCHMARK(BM_NrbfSerializeSaveRecord);

void BM_NrbfBuildAndSerializeSaveRecord(benchmark::State& state) {
    const Document& source = SampleDocument();
    // The conversion to plain data is done once, outside the loop; only building and writing are
    // timed.
    const PlainRecord plain = ToPlain(source);
    std::vector<std::uint8_t> out;
    for (auto _ : state) {
        // The document lives for one pass, so freeing it is part of the measured time, as is
        // allocating it.
        const Document document = BuildDocument(plain, source);
        if (!Writer::WriteTo(document, out)) {
            state.SkipWithError("write failed");
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_NrbfBuildAndSerializeSaveRecord);

void BM_NrbfParseSaveRecord(benchmark::State& state) {
    // Loaded before the loop, so that the figure covers parsing and not disk access.
    const std::vector<std::uint8_t> bytes = SampleBytes();
    for (auto _ : state) {
        auto document = Reader::Read(bytes);
        if (!document) {
            state.SkipWithError("read failed");
        }
        // Keeps the parsed result observable, so that the compiler cannot drop the work as unused.
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_NrbfParseSaveRecord);

}  // namespace
