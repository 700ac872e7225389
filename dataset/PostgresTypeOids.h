#pragma once

// The oids of PostgreSQL's built-in types (pg_type.h): what libpq reports as a
// column's type, and Qt's QPSQL driver as a field's type id.
namespace r209::PostgresTypeOids {

constexpr unsigned int BoolOid = 16;
constexpr unsigned int ByteaOid = 17;
constexpr unsigned int Int8Oid = 20;
constexpr unsigned int Int2Oid = 21;
constexpr unsigned int Int4Oid = 23;
constexpr unsigned int RegprocOid = 24;
constexpr unsigned int OidOid = 26;
constexpr unsigned int XidOid = 28;
constexpr unsigned int CidOid = 29;
constexpr unsigned int Float4Oid = 700;
constexpr unsigned int Float8Oid = 701;
constexpr unsigned int AbstimeOid = 702;
constexpr unsigned int ReltimeOid = 703;
constexpr unsigned int DateOid = 1082;
constexpr unsigned int TimeOid = 1083;
constexpr unsigned int TimestampOid = 1114;
constexpr unsigned int TimestampTzOid = 1184;
constexpr unsigned int TimeTzOid = 1266;
constexpr unsigned int NumericOid = 1700;

} // namespace r209::PostgresTypeOids
