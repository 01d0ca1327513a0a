/*
 * Rethrows the current exception to sort it by type; with none being handled, the bare throw would
 * terminate the program.
 */
#include "runtime/CaughtError.h"

#include <string>

namespace rt {

Error caughtError() {
    try {
        throw;
    } catch (const Error& error) {
        return error;
    } catch (const std::exception& error) {
        return Error(Value(std::string(error.what())));
    } catch (...) {
        return Error(Value(std::string("An exception of no known kind")));
    }
}

}  // namespace rt
