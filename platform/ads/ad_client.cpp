/*
 * Passes each operation of an ad client to the one AdService under the client's name, keeping no
 * ad state here. Recording comes before the load, query or show, so the call is counted even when
 * the service then shows nothing.
 */
#include "platform/ads/ad_client.h"

#include <string>

#include "platform/ads/ad_service.h"

namespace bv {

bool AdClient::on() const {
    return AdService::instance().on(name_);
}

void AdClient::record(std::string_view op, std::string_view args) const {
    AdService::instance().record(name_, op, args);
}

void AdClient::recordLoad(std::string_view op) const {
    record(op);
    AdService::instance().loaded(name_);
}

bool AdClient::recordReadyQuery(std::string_view op) const {
    record(op);
    return AdService::instance().ready(name_);
}

void AdClient::recordFullScreenShow(std::string_view op) const {
    record(op);
    AdService::instance().showFullScreen({std::string(name_), std::string(op), {}});
}

void AdClient::recordShow(std::string_view op, std::string_view args) const {
    record(op, args);
    AdService::instance().showAlways({std::string(name_), std::string(op), std::string(args)});
}

void AdClient::requireForm(bool ok, std::string_view what) const {
    // `what` opens the logged reason: "id" gives "id has the wrong form".
    if (!ok) AdService::instance().switchOff(name_, std::string(what) + " has the wrong form");
}

}  // namespace bv
