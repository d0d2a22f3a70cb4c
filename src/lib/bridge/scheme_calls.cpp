/*
 * Handles a scheme request in two steps: the head alone picks a service or a finished answer, then
 * the body goes to the router. Refusals and routed answers alike carry the development caller's
 * origin, without which a cross-origin page could not read them.
 */
#include "bridge/scheme_calls.hpp"

#include <algorithm>
#include <utility>

namespace lumo::bridge {
namespace {

bridge_response with_allowed_origin(const std::optional<std::string>& origin,
                                    bridge_response response) {
  if (origin) response.headers.emplace_back("Access-Control-Allow-Origin", *origin);
  return response;
}

}  // namespace

bool is_bridge_path(std::string_view path) { return path.starts_with(bridge_path_prefix); }

scheme_calls::scheme_calls(caller_policy callers, bridge_router& router)
    : callers_(std::move(callers)), router_(router) {}

std::variant<const window_service*, bridge_response> scheme_calls::decide_head(
    const scheme_request& head) const {
  if (admitted_preflight(callers_, head)) return preflight_answer(*head.origin);
  std::string_view service(head.path);
  // The minimum keeps remove_prefix within the path, as removing more than its length is
  // undefined. "/__bridge/close" leaves "close"; a path shorter than the prefix leaves an empty
  // name.
  service.remove_prefix(std::min(service.size(), bridge_path_prefix.size()));
  auto admitted = admit_call(service, scheme_caller_admitted(callers_, head));
  if (auto* refusal = std::get_if<bridge_response>(&admitted)) {
    return with_allowed_origin(development_caller(callers_, head.origin), std::move(*refusal));
  }
  return admitted;
}

void scheme_calls::answer(const window_service& service, const scheme_request& request,
                          const bridge_responder& respond_to_page) {
  // The origin is worked out now and captured by value, so the responder does not need the request
  // later.
  router_.answer(service, request.body,
                 [origin = development_caller(callers_, request.origin),
                  respond_to_page](bridge_response response) {
                   respond_to_page(with_allowed_origin(origin, std::move(response)));
                 });
}

}  // namespace lumo::bridge
