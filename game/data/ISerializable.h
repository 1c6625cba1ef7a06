// The shared face of configuration records and assets that turn into JSON text and back.
#pragma once

#include <memory>
#include <string>

namespace Tierfall {

class ISerializable {
public:
    virtual ~ISerializable() = default;
    virtual std::string Serialize() const = 0;
    virtual std::string Serialize(const std::string& type, const std::string& json) const = 0;
    // A value rebuilt from `json` (see each base for what `typeClass` means); null when nothing was built.
    virtual std::unique_ptr<ISerializable> Deserialize(const std::string& typeClass, const std::string& json) = 0;

protected:
    ISerializable() = default;
    ISerializable(const ISerializable&) = default;
    ISerializable& operator=(const ISerializable&) = default;
};

}  // namespace Tierfall
