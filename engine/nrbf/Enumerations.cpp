/*
 * Classifies the format's type codes and gives them names. The IsKnown checks take raw bytes, so a
 * reader can test a byte before casting it to the enum; the other functions take the enum itself.
 * The name functions return views of string literals, which stay valid for the whole run and need
 * no copying.
 */
#include "engine/nrbf/Enumerations.h"

namespace engine::nrbf {

// True for the types that carry an actual value, which leaves out Null and String.
bool IsValuePrimitive(PrimitiveType type) {
    const auto raw = static_cast<std::uint8_t>(type);
    // Works on the numbers: the format assigns no type to 4, and Null and String come after 16. So
    // 3 and 5 pass, while 0, 4 and 17 do not.
    return raw >= 1 && raw <= 16 && raw != 4;
}

bool IsKnownBinaryType(std::uint8_t raw) {
    // Relies on PrimitiveArray being the highest code and on there being no gaps below it. raw is
    // unsigned, so no lower limit is needed. A new kind added after PrimitiveArray would be
    // rejected until this line changes.
    return raw <= static_cast<std::uint8_t>(BinaryType::PrimitiveArray);
}

bool IsKnownBinaryArrayType(std::uint8_t raw) {
    // The same reasoning with RectangularOffset as the highest code.
    return raw <= static_cast<std::uint8_t>(BinaryArrayType::RectangularOffset);
}

// Tells whether an array of this shape has lower bounds, one per dimension; for the other shapes
// ArrayObject::lowerBounds stays empty.
bool HasLowerBounds(BinaryArrayType type) {
    return type == BinaryArrayType::SingleOffset || type == BinaryArrayType::JaggedOffset ||
           type == BinaryArrayType::RectangularOffset;
}

std::string_view RecordTypeName(RecordType type) {
    // There is no default, so that compilers which warn about unhandled enum values can point out
    // a record type added without a name.
    switch (type) {
        case RecordType::SerializedStreamHeader:
            return "SerializedStreamHeader";
        case RecordType::ClassWithId:
            return "ClassWithId";
        case RecordType::SystemClassWithMembers:
            return "SystemClassWithMembers";
        case RecordType::ClassWithMembers:
            return "ClassWithMembers";
        case RecordType::SystemClassWithMembersAndTypes:
            return "SystemClassWithMembersAndTypes";
        case RecordType::ClassWithMembersAndTypes:
            return "ClassWithMembersAndTypes";
        case RecordType::BinaryObjectString:
            return "BinaryObjectString";
        case RecordType::BinaryArray:
            return "BinaryArray";
        case RecordType::MemberPrimitiveTyped:
            return "MemberPrimitiveTyped";
        case RecordType::MemberReference:
            return "MemberReference";
        case RecordType::ObjectNull:
            return "ObjectNull";
        case RecordType::MessageEnd:
            return "MessageEnd";
        case RecordType::BinaryLibrary:
            return "BinaryLibrary";
        case RecordType::ObjectNullMultiple256:
            return "ObjectNullMultiple256";
        case RecordType::ObjectNullMultiple:
            return "ObjectNullMultiple";
        case RecordType::ArraySinglePrimitive:
            return "ArraySinglePrimitive";
        case RecordType::ArraySingleObject:
            return "ArraySingleObject";
        case RecordType::ArraySingleString:
            return "ArraySingleString";
    }
    // Reached when the enum holds a number without a name, as a byte cast from a damaged stream
    // can. The result is still printable, so it can go into a message without a check.
    return "unknown record";
}

// Names the kind only. For Primitive and PrimitiveArray the element's own type is separate, and
// PrimitiveTypeName gives it.
std::string_view BinaryTypeName(BinaryType type) {
    switch (type) {
        case BinaryType::Primitive:
            return "Primitive";
        case BinaryType::String:
            return "String";
        case BinaryType::Object:
            return "Object";
        case BinaryType::SystemClass:
            return "SystemClass";
        case BinaryType::Class:
            return "Class";
        case BinaryType::ObjectArray:
            return "ObjectArray";
        case BinaryType::StringArray:
            return "StringArray";
        case BinaryType::PrimitiveArray:
            return "PrimitiveArray";
    }
    // Reached only for a byte cast without passing IsKnownBinaryType first.
    return "unknown binary type";
}

// The short names, without a namespace. Null and String are named as well, although
// IsValuePrimitive turns them down.
std::string_view PrimitiveTypeName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
            return "Boolean";
        case PrimitiveType::Byte:
            return "Byte";
        case PrimitiveType::Char:
            return "Char";
        case PrimitiveType::Decimal:
            return "Decimal";
        case PrimitiveType::Double:
            return "Double";
        case PrimitiveType::Int16:
            return "Int16";
        case PrimitiveType::Int32:
            return "Int32";
        case PrimitiveType::Int64:
            return "Int64";
        case PrimitiveType::SByte:
            return "SByte";
        case PrimitiveType::Single:
            return "Single";
        case PrimitiveType::TimeSpan:
            return "TimeSpan";
        case PrimitiveType::DateTime:
            return "DateTime";
        case PrimitiveType::UInt16:
            return "UInt16";
        case PrimitiveType::UInt32:
            return "UInt32";
        case PrimitiveType::UInt64:
            return "UInt64";
        case PrimitiveType::Null:
            return "Null";
        case PrimitiveType::String:
            return "String";
    }
    // Covers the unassigned 4 as well as anything above the last type.
    return "unknown primitive";
}

// The full .NET names, for places that need a type's real name rather than a label. Mostly this is
// "System." plus the short name, but not for Null, so the two tables cannot be derived from each
// other and a new type has to be added to both.
std::string_view PrimitiveSystemTypeName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
            return "System.Boolean";
        case PrimitiveType::Byte:
            return "System.Byte";
        case PrimitiveType::Char:
            return "System.Char";
        case PrimitiveType::Decimal:
            return "System.Decimal";
        case PrimitiveType::Double:
            return "System.Double";
        case PrimitiveType::Int16:
            return "System.Int16";
        case PrimitiveType::Int32:
            return "System.Int32";
        case PrimitiveType::Int64:
            return "System.Int64";
        case PrimitiveType::SByte:
            return "System.SByte";
        case PrimitiveType::Single:
            return "System.Single";
        case PrimitiveType::TimeSpan:
            return "System.TimeSpan";
        case PrimitiveType::DateTime:
            return "System.DateTime";
        case PrimitiveType::UInt16:
            return "System.UInt16";
        case PrimitiveType::UInt32:
            return "System.UInt32";
        case PrimitiveType::UInt64:
            return "System.UInt64";
        case PrimitiveType::Null:
            // The .NET class for a null database value; there is no System.Null.
            return "System.DBNull";
        case PrimitiveType::String:
            return "System.String";
    }
    // Unlike the functions above, an unknown type gives no text at all, so a caller can test the
    // result with empty() and cannot mistake a placeholder for a type name.
    return "";
}

}  // namespace engine::nrbf
