// DOSBox-X's 8.3 names for host names and the names it can open.
#include "platform/dos_names_dosboxx.h"

#include "platform/dos_names_dosbox.h"

namespace platform::dosnames::dosboxx {

std::vector<std::string> assignDosNames(const std::vector<std::string>& hostNames) {
    return dosbox::assignDosNames(hostNames);
}

std::vector<bool> reachedByName(const std::vector<std::string>& dosNames) {
    return dosbox::reachedByName(dosNames);
}

bool plainDosName(std::string_view host, std::string& name) {
    return dosbox::plainDosName(host, name);
}

bool isOpenableName(std::string_view dosName) {
    return dosbox::isOpenableName(dosName);
}

const NamingDialect dialect{"DOSBox-X", assignDosNames, plainDosName, isOpenableName,
                            reachedByName};

} // namespace platform::dosnames::dosboxx
