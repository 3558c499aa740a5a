delimiter $$
CREATE TRIGGER t BEGIN SET x = 1; END $$
SELECT 3$$