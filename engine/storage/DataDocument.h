#pragma once
// A parsed data asset and the errors found in it. Loading never throws: a file that is missing
// or is not valid JSON gives a document whose Error() says so (with line and column), and every
// typed read through Root() that fails adds an error naming the field (see DataNode).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/DataNode.h"

namespace engine {

/// What a document and its nodes share; kept on the heap so nodes survive a move of the document.
struct DataContents {
    std::string fileName;
    std::unique_ptr<nlohmann::json> json;
    std::vector<std::string> errors;

    void AddError(std::string_view path, std::string_view message);
};

class DataDocument {
public:
    /// Parses `text`; `fileName` names the source in messages ("resources/bikes.json").
    /// Comments (// and /* */) are allowed, as authored assets often carry them.
    static DataDocument Parse(std::string fileName, std::string_view text);
    /// A document that failed before parsing (missing file, bad name).
    static DataDocument Failed(std::string fileName, std::string error);

    DataDocument();
    ~DataDocument();
    DataDocument(DataDocument&&) noexcept;
    DataDocument& operator=(DataDocument&&) noexcept;

    /// The top-level value; reads through it report into this document.
    DataNode Root();

    /// No error so far, from loading or from any read.
    bool Ok() const { return contents->errors.empty(); }
    /// The first error, in full ("resources/bikes.json: bikes[2].topSpeed: missing"); empty
    /// when Ok.
    std::string Error() const;
    const std::vector<std::string>& Errors() const { return contents->errors; }
    const std::string& FileName() const { return contents->fileName; }
    /// Adds an error of the caller's own about the value at `path` (a value out of range, say),
    /// in the same form as the typed reads.
    void AddError(const DataNode& node, std::string_view message);

private:
    std::unique_ptr<DataContents> contents;
};

}  // namespace engine
