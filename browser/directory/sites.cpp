#include "browser/directory/sites.h"

namespace tallpine {

std::string_view siteHost(Site site) {
    for (const SiteHost& row : kSiteHosts)
        if (row.site == site) return row.host;
    // No row matches Site::none, so it gets an empty host.
    return {};
}

std::string siteAddress(Site site, std::string_view pathAndQuery) {
    std::string address = "http://";
    address += siteHost(site);
    address += pathAndQuery;
    return address;
}

std::string entryAddress(const DirectoryEntry& entry) {
    if (entry.site == Site::none) return {};
    return siteAddress(entry.site, entry.path);
}

std::string tabTarget(const SiteTab& tab, const std::string& homeAddress) {
    if (tab.site == Site::none) return homeAddress;
    return siteAddress(tab.site, tab.path);
}

}  // namespace tallpine
