// Catalogue entries built by hand, as the search makes them: a file name with the display name
// it gives, a summary of 16 blanks unless one is set, on the start drive in "." unless told.
// The tests of every stage that needs a catalogue without a search build their entries here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "catalogue/catalogue_records.h"

namespace testsupport {

class EntryBuilder {
  public:
    explicit EntryBuilder(std::string fileName) : fileName_(std::move(fileName)) {}

    EntryBuilder& drive(int drive) {
        drive_ = static_cast<std::uint8_t>(drive);
        return *this;
    }
    EntryBuilder& directory(std::string directory) {
        directory_ = std::move(directory);
        return *this;
    }
    // The summary text, cut or filled with blanks to its 16 characters.
    EntryBuilder& infoText(std::string text) {
        text.resize(catalogue::InfoTextLength, ' ');
        infoText_ = std::move(text);
        return *this;
    }
    EntryBuilder& selected(bool selected = true) {
        selected_ = selected;
        return *this;
    }

    std::unique_ptr<catalogue::WadEntry> build() const {
        auto entry = catalogue::newWadEntry();
        entry->drive = drive_;
        entry->directory = directory_;
        entry->fileName = fileName_;
        entry->displayName = catalogue::displayNameOf(fileName_);
        entry->infoText = infoText_;
        entry->selected = selected_ ? 1 : 0;
        return entry;
    }

    // Appended to the catalogue; the entry as it stands there.
    catalogue::WadEntry& addToCatalogue() const {
        return addTo(catalogue::entries, catalogue::entryCount);
    }

    // Appended to the AUTOINCLUDE files, as the configuration reader records them.
    catalogue::WadEntry& addAsAutoInclude() const {
        return addTo(catalogue::autoIncludes, catalogue::autoIncludeCount);
    }

  private:
    template <typename Records>
    catalogue::WadEntry& addTo(Records& records, std::int16_t& count) const {
        auto& slot = records.at(static_cast<std::size_t>(count));
        slot = build();
        ++count;
        return *slot;
    }

    std::string fileName_;
    std::uint8_t drive_ = 0;
    std::string directory_ = ".";
    std::string infoText_ = std::string(catalogue::InfoTextLength, ' ');
    bool selected_ = false;
};

} // namespace testsupport
