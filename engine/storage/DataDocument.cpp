#include "engine/storage/DataDocument.h"

#include <nlohmann/json.hpp>

namespace engine {

void DataContents::AddError(std::string_view path, std::string_view message) {
    std::string text = fileName;
    text += ": ";
    if (!path.empty()) {
        text += path;
        text += ": ";
    }
    text += message;
    errors.push_back(std::move(text));
}

DataDocument::DataDocument() : contents(std::make_unique<DataContents>()) {}
DataDocument::~DataDocument() = default;
DataDocument::DataDocument(DataDocument&&) noexcept = default;
DataDocument& DataDocument::operator=(DataDocument&&) noexcept = default;

DataDocument DataDocument::Parse(std::string fileName, std::string_view text) {
    DataDocument doc;
    doc.contents->fileName = std::move(fileName);
    try {
        doc.contents->json = std::make_unique<nlohmann::json>(
            nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/true,
                                  /*ignore_comments=*/true));
    } catch (const nlohmann::json::parse_error& e) {
        // The library's text reads "[json.exception.parse_error.101] parse error at line 3,
        // column 7: ..."; keep what an author needs.
        std::string what = e.what();
        const std::string marker = "parse error at ";
        const size_t at = what.find(marker);
        if (at != std::string::npos) what = what.substr(at + marker.size());
        doc.contents->AddError({}, "not valid JSON: " + what);
    }
    return doc;
}

DataDocument DataDocument::Failed(std::string fileName, std::string error) {
    DataDocument doc;
    doc.contents->fileName = std::move(fileName);
    doc.contents->AddError({}, error);
    return doc;
}

DataNode DataDocument::Root() {
    return DataNode(contents.get(), contents->json.get(), {});
}

std::string DataDocument::Error() const {
    return contents->errors.empty() ? std::string() : contents->errors.front();
}

void DataDocument::AddError(const DataNode& node, std::string_view message) {
    contents->AddError(node.Path(), message);
}

}  // namespace engine
