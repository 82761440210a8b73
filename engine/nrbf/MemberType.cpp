/*
 * Words a member type for messages, adding the primitive or class name where the kind has one. A
 * Class is described without its library, so classes that differ only in library read the same.
 */
#include "engine/nrbf/MemberType.h"

namespace engine::nrbf {

std::string MemberType::Describe() const {
    switch (binaryType) {
        case BinaryType::Primitive:
            return std::string(PrimitiveTypeName(primitive));
        case BinaryType::PrimitiveArray:
            return std::string(PrimitiveTypeName(primitive)) + "[]";
        case BinaryType::String:
            return "String";
        case BinaryType::Object:
            return "Object";
        case BinaryType::ObjectArray:
            return "Object[]";
        case BinaryType::StringArray:
            return "String[]";
        case BinaryType::SystemClass:
            return "system class " + className;
        case BinaryType::Class:
            return "class " + className;
    }
    // Reached when binaryType holds a number outside the enumerators.
    return "unknown type";
}

}  // namespace engine::nrbf
