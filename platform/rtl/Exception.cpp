// SPDX-FileCopyrightText: 2026 The dbprogress developers
// SPDX-License-Identifier: MIT

#include "Exception.h"

#include "ExecutablePath.h"
#include "Object.h"

#include <dlfcn.h>
#include <filesystem>
#include <typeinfo>
#include <utility>

namespace {

// An empty name gives the message unchanged; otherwise "Name: message".
std::string NamedMessage(std::string_view componentName, std::string_view message)
{
    if (componentName.empty())
        return std::string(message);
    return std::string(componentName) + ": " + std::string(message);
}

} // namespace

// noinline keeps this constructor's own frame, so the return address points into the function that
// evaluated the default argument; extract_return_addr removes any platform encoding from it.
TRaiseSite::TRaiseSite()
    : m_address(__builtin_extract_return_addr(__builtin_return_address(0)))
{
}

Exception::Exception(std::string message, TRaiseSite site)
    : m_message(std::move(message))
    , m_site(site)
{
}

std::string Exception::ClassName() const
{
    // typeid on *this gives the dynamic type, so each derived class reports its own name.
    return DemangledClassName(typeid(*this));
}

std::string Exception::RaiseModule() const
{
    Dl_info info {};
    // The loader reports the main program under an empty name on some systems.
    if (dladdr(m_site.Address(), &info) == 0 || info.dli_fname == nullptr || *info.dli_fname == 0)
        return std::filesystem::path(ExecutablePath()).filename().string();
    return std::filesystem::path(info.dli_fname).filename().string();
}

std::uintptr_t Exception::RaiseOffset() const
{
    Dl_info info {};
    auto address = reinterpret_cast<std::uintptr_t>(m_site.Address());
    if (dladdr(m_site.Address(), &info) == 0)
        return 0;
    // Subtracting the module's load base gives an offset that does not depend on where the module
    // was loaded.
    return address - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
}

EConvertError::EConvertError(std::string message, TRaiseSite site)
    : Exception(std::move(message), site)
{
}

EInvalidOperation::EInvalidOperation(std::string message, TRaiseSite site)
    : Exception(std::move(message), site)
{
}

EDatabaseError::EDatabaseError(std::string message, TRaiseSite site)
    : Exception(std::move(message), site)
{
}

EDatabaseError::EDatabaseError(
    std::string_view componentName, std::string_view message, TRaiseSite site)
    : Exception(NamedMessage(componentName, message), site)
{
}
