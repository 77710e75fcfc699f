#pragma once
// What the five ad clients share: each operation is recorded on the simulated ad service under the
// client's name, then loads, readiness queries and shows go through the service's readiness.
#include <string_view>

namespace bv {

class AdClient {
  public:
    AdClient(const AdClient&) = delete;
    AdClient& operator=(const AdClient&) = delete;

    // The client's name as calls are recorded ("BannerAdNetwork", ...).
    std::string_view name() const { return name_; }
    // Whether the client serves ads (false after a wrong identifier).
    bool on() const;

  protected:
    explicit AdClient(std::string_view name) : name_(name) {}
    ~AdClient() = default;

    // Records an operation that only configures the client.
    void record(std::string_view op, std::string_view args = {}) const;
    // Records a load; with ads.fill_on_load the client becomes ready.
    void recordLoad(std::string_view op) const;
    // Records a readiness query and answers it.
    bool recordReadyQuery(std::string_view op) const;
    // Records a full-screen show, shown only when ready.
    void recordFullScreenShow(std::string_view op) const;
    // Records a show that needs no load (banner, splash).
    void recordShow(std::string_view op, std::string_view args = {}) const;
    // Switches the client off when an identifier argument has the wrong form; `what` names it.
    void requireForm(bool ok, std::string_view what) const;

  private:
    std::string_view name_;
};

}  // namespace bv
