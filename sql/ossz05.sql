-- Javítások, current year: the vehicle's javit costs within the period of the run.
-- NOT INDEXED: one pass over the table reads each page once, where the jarmu index
-- would fetch the rows one by one all over the file.
SELECT 1 AS tipus, jarmu.jarmu AS jarmu, 4 AS blokk, 'Javítások' AS cim,
       COALESCE(k.ar, 0) AS ar
FROM jarmu
LEFT JOIN (SELECT jarmu, SUM(ar) AS ar
           FROM javit NOT INDEXED
           WHERE datum BETWEEN :d1 AND :d2
           GROUP BY jarmu) AS k ON k.jarmu = jarmu.jarmu;
