-- The courier tables of a new account's database file. The file built from this script is the
-- bundle's "morvadel.dat", copied for every account on first use.

CREATE TABLE userlist (
    userID TEXT PRIMARY KEY,
    name TEXT,
    phoneNumber TEXT,
    address TEXT,
    code TEXT,
    city TEXT,
    is_sender INTEGER DEFAULT 0,
    head_url TEXT
);

-- Nested values (sender, receiver, postman_info, routing_info, goods) are JSON text.
CREATE TABLE all_order_list (
    id TEXT PRIMARY KEY,
    sender TEXT,
    receiver TEXT,
    create_time TEXT,
    mail_num TEXT,
    order_num TEXT,
    status INTEGER DEFAULT 0,
    postman_info TEXT,
    routing_info TEXT,
    goods TEXT,
    identity TEXT,
    remark TEXT
);

CREATE TABLE not_received_order_list (
    id TEXT PRIMARY KEY,
    sender TEXT,
    receiver TEXT,
    create_time TEXT,
    mail_num TEXT,
    order_num TEXT,
    status INTEGER DEFAULT 0,
    postman_info TEXT,
    routing_info TEXT,
    goods TEXT,
    identity TEXT,
    remark TEXT
);

CREATE TABLE notificationlist (
    orderID TEXT PRIMARY KEY,
    company TEXT,
    identity TEXT,
    mail_num TEXT,
    hasRead INTEGER DEFAULT 0,
    message TEXT
);
