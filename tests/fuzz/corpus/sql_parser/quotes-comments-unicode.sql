SELECT "na""me", `b``c`, [d]]e], 'it''s' /* c */ -- x
, "été" FROM "tüb" AS "x" WHERE a = '☃' ORDER BY 1 DESC LIMIT 10 OFFSET 5