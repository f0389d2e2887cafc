/*
 * Turns JSON text into a document whose heap-held contents carry the file name, the parsed value
 * and the list of errors. Nodes from Root() point into those contents and add their errors there,
 * so they must not be used after the document is destroyed.
 */
#include "engine/storage/DataDocument.h"

#include <nlohmann/json.hpp>

#include "engine/storage/JsonText.h"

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
// Defined here, where nlohmann::json is a complete type, because destroying the contents deletes
// the parsed value.
DataDocument::~DataDocument() = default;
DataDocument::DataDocument(DataDocument&&) noexcept = default;
DataDocument& DataDocument::operator=(DataDocument&&) noexcept = default;

DataDocument DataDocument::Parse(std::string fileName, std::string_view text) {
    DataDocument doc;
    doc.contents->fileName = std::move(fileName);
    auto json = std::make_unique<nlohmann::json>();
    JsonText::Error error;
    // The value is stored only after a successful parse. On failure `json` stays null, which
    // DataNode::Expect takes as the sign to keep later reads quiet.
    if (JsonText::Parse(text, *json, error, /*allowComments=*/true))
        doc.contents->json = std::move(json);
    else if (!error.key.empty())
        doc.contents->AddError(error.key, error.message);
    else
        doc.contents->AddError({}, "not valid JSON: " + error.message);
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
