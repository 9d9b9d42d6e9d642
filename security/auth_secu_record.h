// The security record as the authentication and encryption dialog reads and
// rebuilds it.
#pragma once

#include "core/nvap_records.h"
#include "security/auth_secu_rules.h"

// The dialog's values from a record: text fields up to their first zero
// byte, the pre-shared key by its length (at most 64). A default key index
// or key format the dialog cannot show opens as Key#1 / hexadecimal.
AuthSecuValues AuthSecuValuesFromRecord(const AUTH_SECU_DATA& record);

// A record built from zero: every field from the values, the pre-shared key
// by its length; the WEP keys only for a combination that uses them, so
// leaving WEP erases them.
AUTH_SECU_DATA AuthSecuRecordFromValues(const AuthSecuValues& values);

// "a.b.c.d" of an address held with its first octet in bits 31 to 24.
std::string Ipv4Text(std::uint32_t address);
